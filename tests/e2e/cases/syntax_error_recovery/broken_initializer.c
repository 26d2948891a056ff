/* A broken initializer loses itself and the rest of its declaration: the
   name was declared at its "=". */
int bad = ;
int after_bad(void) { return 1; }
int table[] = { 1, ), 2 }, lost_too;
int after_table;
