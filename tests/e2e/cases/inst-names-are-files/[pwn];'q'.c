/* Reduces a to a truth value: 1 for nonzero, 0 otherwise. */
int g(int a) { if (a) return 1; return 0; }
