static int twice(int v) { return 2 * v; }

/* Statement expressions as a call's argument, as a returned value, as a loop
   condition and one inside another, with a decision and a switch inside. */
static int shapes(int a)
{
    int v = twice(({ int t = a; if (t > 3) t = 3; t; }));
    while (({ int k = a; k > 4; }))
        a--;
    if (a == 1)
        return twice(({ int u = a; u + 1; }));
    return ({ int n = ({ int m = a; switch (m) { case 2: m = 20; break; } m; }); n + v; });
}

int main(int argc, char **argv)
{
    return argc > 1 ? shapes(argv[1][0] - '0') : 0;
}
