/* h is called undeclared, both before and after f's definition. */
int k(void) { return h(); }

int f(int defined) { return defined; }
int m(void) { return h() + k(); }
