/* Takes no arguments, keeps no state and returns the constant 4. */
int s(void) { return 4; }
