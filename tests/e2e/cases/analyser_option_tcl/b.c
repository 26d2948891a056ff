/* One int definition that stands apart from a.c. */
int b;
