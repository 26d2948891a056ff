/* Likewise plain C, with b in place of a. */
int b;
