int printf(const char *format, ...);
int atoi(const char *text);

static int calls;
static int g(int x)
{
    calls++;
    return x;
}

/* Calls in operands that are never evaluated, beside those of a
   variable-length array's bound and size, which are. */
static unsigned long sizes(int n)
{
    int v[g(n)];
    int rows[2][g(n + 1)];
    unsigned long total = sizeof(g(1)) + sizeof g(2);
    __typeof__(g(3)) typed = 1;
    __typeof__(int[g(n)]) typed_vla;
    total += __alignof__(g(4)) + sizeof(__typeof__(g(5)));
    total += sizeof(int[g(n + 2)]);
    total += sizeof(rows[g(0)]);
    total += sizeof v + sizeof typed + sizeof typed_vla;
    return total;
}

int main(int argc, char **argv)
{
    int n = argc > 1 ? atoi(argv[1]) : 3;
    unsigned long total = sizes(n);
    printf("%lu %d\n", total, calls);
    return 0;
}
