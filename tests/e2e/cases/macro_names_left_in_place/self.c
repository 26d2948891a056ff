/* A macro is not expanded again inside its own expansion, so foo(2) calls the function with 3. */
static struct G { int m; } g;
#define g g
extern int err_stream;
#define err_stream err_stream
int foo(int);
#define foo(x) foo((x) + 1)
#define KEPT(v) ((v) * 2)
#define LIMIT 10

static int use(void)
{
    g.m = err_stream;
    return foo(2) + KEPT(g.m) + LIMIT;
}
