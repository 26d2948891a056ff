/* A constant function whose name starts with a capital letter. */
int Upper(void) { return 1; }
