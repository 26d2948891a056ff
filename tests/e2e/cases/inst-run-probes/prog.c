/* Turns the first argument into a number and sends it through the branches of pick. The exit
   status is 1 without an argument or when the number is 0, else 0. */
int atoi(const char *text);

static int twice(int x) { return 2 * x; }

static int pick(int v)
{
    int r = 0;
    if (v > 10)
        r = 1;
    else
        r = 2;
    if (v == 0)
        return -1;
    while (v > 100)
        v = v / 2;
    do {
        r++;
    } while (r < 3);
    for (; v > 40; v -= 8)
        if (v == 41)
            break;
    switch (v) {
    /* Falls through: for v of 5, r goes from 3 to 13 and then to 39. */
    case 5:
        r += 10;
    case 6:
        r += twice(r);
        break;
    case 41:
        r = 0;
    }
    return r;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    return pick(atoi(argv[1])) < 0;
}
