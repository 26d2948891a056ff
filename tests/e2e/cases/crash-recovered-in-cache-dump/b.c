/* A complete unit by itself: g needs no header and returns 1. */
int g(void) { return 1; }
