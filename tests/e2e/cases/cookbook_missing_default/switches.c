/* Switches with a default label, without one, and with one in an unusual place. */
int kind(int c)
{
    switch (c) {
    case 'a':
        return 1;
    default:
        return 0;
    }
}

int nested(int a, int b)
{
    switch (a) {
    case 1:
        switch (b) {
        /* This default belongs to the inner switch, so the outer one still has none. */
        default:
            return 2;
        }
    case 2:
        return 3;
    }
    return 0;
}

int deep(int a)
{
    switch (a) {
    case 0:
        if (a > 0) {
    /* The jump skips the if's test: deep(5) returns 6. */
    default:
            a++;
        }
    }
    switch (a)
        case 1: return 1;
    return a;
}
