int f(void) { return ; ) }
