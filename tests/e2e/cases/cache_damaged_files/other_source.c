/* Same body as its neighbours, but under its own external name. */
int other_source(int x) { return x + 1; }
