/* One global int under a name that differs from a.c's. */
int b;
