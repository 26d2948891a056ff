/* Calls foo undeclared, which C89 takes as returning int. */
int a1(void) { return foo(1); }
