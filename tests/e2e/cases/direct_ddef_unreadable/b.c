/* The same with b, independent of a.c. */
int b;
