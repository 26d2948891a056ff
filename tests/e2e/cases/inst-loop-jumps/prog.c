int printf(const char *format, ...);
int atoi(const char *text);

/* Duff's device: the switch jumps into the do loop's body; a break leaves it. */
static int duff(char *to, const char *from, int count)
{
    int n = (count + 3) / 4;
    int copied = 0;
    switch (count % 4) {
    case 0: do { to[copied] = from[copied]; copied++;
    case 3: to[copied] = from[copied]; copied++;
    case 2: to[copied] = from[copied]; copied++;
    case 1: to[copied] = from[copied]; copied++;
            if (copied > 40)
                break;
            } while (--n > 0);
    }
    return copied;
}

/* A case label inside a while loop, and a break out of it. */
static int case_in_loop(int start, int limit)
{
    int sum = 0;
    int i = 0;
    switch (start) {
    case 0:
        while (i < limit) {
            sum += 10;
    case 1:
            sum += 1;
            i++;
            if (sum > 100)
                break;
        }
        break;
    default:
        sum = -1;
    }
    return sum;
}

/* A goto into a for loop's body, and a break out of it. */
static int goto_in_loop(int skip, int limit)
{
    int i = 0;
    int total = 0;
    if (skip)
        goto inside;
    for (i = 0; i < limit; i++) {
        total += 100;
    inside:
        total += 1;
        if (total > 1000)
            break;
    }
    return total;
}

/* A goto into a switch's body, which falls through to a case group. */
static int goto_in_switch(int k)
{
    int r = 0;
    if (k > 3)
        goto inside;
    switch (k % 3) {
    case 1:
        r += 1;
    inside:
        r += 10;
    case 2:
        r += 100;
        break;
    default:
        r = -1;
    }
    return r;
}

/* Labels right after case labels, which gotos inside each group jump to. */
static int labels_after_case(int k, int n)
{
    int r = 0;
    switch (k % 3) {
    case 1: again:
        r += 1;
        if (--n > 0)
            goto again;
        break;
    default: dflt:
        r += 10;
        if (--n > 0)
            goto dflt;
    }
    return r;
}

int main(int argc, char **argv)
{
    char out[64];
    const char *text = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int count = argc > 1 ? atoi(argv[1]) : 5;
    int copied = duff(out, text, count);
    out[copied] = '\0';
    printf("%d:%s\n", copied, out);
    printf("%d %d\n", case_in_loop(count % 2, count), case_in_loop(1, count * 3));
    printf("%d %d\n", goto_in_loop(count % 2, count), goto_in_loop(1, count * 4));
    printf("%d %d %d\n", goto_in_switch(count), goto_in_switch(count % 4), goto_in_switch(count % 3));
    printf("%d %d\n", labels_after_case(count, 3), labels_after_case(count + 1, 4));
    return 0;
}
