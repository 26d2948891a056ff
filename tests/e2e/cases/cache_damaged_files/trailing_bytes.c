/* The result depends on the argument alone: -1 gives 0. */
int trailing_bytes(int x) { return x + 1; }
