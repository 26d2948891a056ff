/* Takes no arguments, keeps no state and returns the constant 4. */
int fourth(void) { return 4; }
