/* One external int; no include that could be skipped. */
int a;
