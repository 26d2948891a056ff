/* The first of two independent sources, with one int. */
int a;
