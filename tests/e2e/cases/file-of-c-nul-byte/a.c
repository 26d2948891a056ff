/* A single int definition, complete without any header. */
int a;
