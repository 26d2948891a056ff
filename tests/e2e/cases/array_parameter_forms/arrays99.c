/* Array declarators of C99 parameters. */
typedef int T;
void f_static(int a[static 5]);
void f_const(int a[const 5]);
void f_volatile(int a[volatile 5]);
void f_restrict(int a[restrict]);
void f_restrict_sized(int a[restrict 5]);
void f_static_const(int a[static const 5]);
void f_const_static(int a[const static 5]);
void f_star(int n, int a[*]);
void f_const_star(int n, int a[const *]);
void f_abstract(int [static 3], char [const], double [*]);
void f_typedef_named(int T[static 2]);
int f_defined(char *names[restrict 4], int m[static 2][3])
{
    return m[0][0] + (names[0] != 0);
}
/* Of the storage classes only static may stand in the brackets. */
void f_register(int a[register 5]);
int f_after_error(int a[static 1]);
