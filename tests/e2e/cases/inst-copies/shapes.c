/* Runs b through each kind of branch and loop, with g supplying values. */
int g(int);

int f(int a, int b)
{
    int i;
    if (a)
        b = g(a);
    else
        b = 0;
    if (b > 2)
        b--;
    while (a < 3)
        a++;
    for (i = 0; i < b; i++) {
        if (i == 4)
            break;
    }
    do
        a--;
    while (a > 0);
    switch (b) {
    case 1:
    case 2:
        /* sizeof does not call g; control then falls into case 3. */
        b = sizeof g(1);
    case 3:
        return g(g(b));
    }
    return b;
}
