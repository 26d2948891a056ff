/* Takes no arguments, keeps no state and returns the constant 2. */
int second(void) { return 2; }
