/* Takes no arguments, keeps no state and returns the constant 3. */
int third(void) { return 3; }
