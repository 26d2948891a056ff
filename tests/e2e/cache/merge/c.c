/* f doubles its argument through a local: 3 gives 6. */
int f(int again)
{
    int twice = again * 2;
    return twice;
}
/* __func__ holds the name of the enclosing function, here "where". */
const char *where(void) { return __func__; }
