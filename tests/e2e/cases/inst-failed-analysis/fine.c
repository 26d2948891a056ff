/* Returns the constant 3 and depends on no header or macro. */
int fine(void) { return 3; }
