/* Also free of macros: b is a plain int. */
int b;
