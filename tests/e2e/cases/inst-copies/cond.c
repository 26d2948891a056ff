/* h holds for x above 1, so h(2) already decides k. */
static int h(int x) { return x && x > 1; }
int k(void) { if (h(2) || h(3)) return 1; return 0; }
