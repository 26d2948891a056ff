/* An unknown type name at file level, as a missing include gives. */
x y;
int q;
int g(void) { return 0; }
int h(void) { return g(); }
FILE *fp;
static foo_t helper(int a)
{
    int inner = a;
    return inner;
}
int after_helper;
