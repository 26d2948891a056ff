/* f is called through its prototype, h without any declaration. */
int f(int declared);
int g(void) { return f(1) + h(); }
