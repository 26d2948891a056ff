/* main prints values that the builtins fix during compilation. At run time twice(2) gives 4, which
   meets the first case label, so the output starts with "four". */
int printf(const char *format, ...);

/* Builtins that the compiler answers while compiling, in constant expressions
   (enumerators, bit-field widths, array sizes, static initializers, a case
   label) and elsewhere. */

enum { CONSTANT = __builtin_constant_p(3), POPCOUNT = __builtin_popcount(7) };

struct bits {
    /* Two bits are set in 3, so low is two bits wide; 15 has four, so size holds four ints. */
    unsigned low : __builtin_popcount(3);
    int size[__builtin_popcount(15)];
};

static int file_chosen = __builtin_choose_expr(1, 2, 3);

static int twice(int x) { return 2 * x; }

int main(void)
{
    enum { LOCAL = __builtin_popcount(255) + __builtin_constant_p(twice(1)) };
    struct local_bits { unsigned wide : __builtin_popcount(7); } b;
    static int chosen = __builtin_choose_expr(0, 2, 3) + __builtin_popcount(1);
    static const double huge = __builtin_huge_val();
    char buffer[__builtin_popcount(31)];
    int same = __builtin_types_compatible_p(int, unsigned);
    /* Qualifiers at the top level are ignored, so this is 1, while int against unsigned is 0. */
    int equal = __builtin_types_compatible_p(const int, int);
    int k = twice(__builtin_popcount(3));
    b.wide = 5;
    switch (k) {
    case __builtin_popcount(15):
        printf("four\n");
        break;
    default:
        printf("%d\n", k);
    }
    printf("%d %d %d %d %d %d %d %d %d\n", CONSTANT, POPCOUNT, LOCAL, file_chosen, chosen, (int)sizeof buffer,
           same, equal, (int)sizeof(struct bits));
    printf("%d %d\n", b.wide, huge > 1.0);
    return 0;
}
