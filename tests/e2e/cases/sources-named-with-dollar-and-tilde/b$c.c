/* Takes no arguments, keeps no state and returns the constant 1. */
int b(void) { return 1; }
