/* Calls inside statement expressions, as GNU C macros write them: in a
   statement of one and in the initializer of a declaration of one. */
#define CLAMPED(x) ({ int value = (x); value < 0 ? 0 : value; })
static int walk(int n);

static int step(int n)
{
    return CLAMPED(walk(n - 1));
}

static int walk(int n)
{
    return n ? ({ int r = 0; r += step(n); r; }) : 0;
}

/* Two paths back as short: the one through the name first in order. */
int ping(int n);
int pong(int n);
int rally(int n) { return n ? pong(n - 1) + ping(n - 1) : 0; }
int ping(int n) { return rally(n); }
int pong(int n) { return rally(n); }
