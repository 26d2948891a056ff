/* Holds one zero-initialized int and needs no header. */
int a;
