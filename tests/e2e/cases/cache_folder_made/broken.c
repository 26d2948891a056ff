/* The first function does not parse; the one after it does. */
int broken(void) { return 1 +; }
int fine(void) { return 2; }
