/* A valid one-line source: a single int that starts at zero. */
int a;
