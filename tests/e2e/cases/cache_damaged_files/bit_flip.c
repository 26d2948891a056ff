/* Returns the argument plus one: 1 gives 2. */
int bit_flip(int x) { return x + 1; }
