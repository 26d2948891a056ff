/* g takes no argument and returns the constant 2. */
int g(void) { return 2; }
