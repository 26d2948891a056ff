/* A single return statement computes x + 1, so 4 gives 5. */
int cut_in_a_line(int x) { return x + 1; }
