/* Takes no arguments, keeps no state and returns the constant 3. */
int t(void) { return 3; }
