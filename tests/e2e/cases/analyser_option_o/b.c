/* Its only symbol is b, distinct from the one in a.c. */
int b;
