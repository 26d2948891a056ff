/* Takes no arguments, keeps no state and returns the constant 1. */
int first(void) { return 1; }
