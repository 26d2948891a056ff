/* The prototype comes first, so this call of foo is checked. */
int foo(int);
int b1(void) { return foo(2); }
