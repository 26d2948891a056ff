/* Defines one function that ignores its callers' state and returns 0. */
int f(void) { return 0; }
