/* Takes no arguments, keeps no state and returns the constant 2. */
int x(void) { return 2; }
