/* Each form is a syntax error in ansi; the declarations between them stay. */
void h_static(int a[static 5]);
void h_const(int a[const 5]);
void h_star(int n, int a[*]);
void h_plain(int a[5]);
