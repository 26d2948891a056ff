/* Broken initializers lose their declaration only. */
int bad = ;
int after_bad(void) { return 1; }
int table[] = { 1, ), 2 }, lost_too;
int after_table;
