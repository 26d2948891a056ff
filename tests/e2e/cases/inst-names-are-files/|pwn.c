/* Gives 1 for any nonzero a, negative ones included, else 0. */
int f(int a) { if (a) return 1; return 0; }
