/* The source itself is valid C: one int, zero at start. */
int a;
