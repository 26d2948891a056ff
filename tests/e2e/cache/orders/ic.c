/* Calls two undeclared functions, foo and bar, in one expression. */
int c1(void) { return foo(3) + bar(); }
