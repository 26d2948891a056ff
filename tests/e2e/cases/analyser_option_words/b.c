/* Defines b, so it does not clash with a.c. */
int b;
