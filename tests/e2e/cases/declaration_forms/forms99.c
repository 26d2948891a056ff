/* Declaration forms that C99 adds. */
_Bool flag99;
long long long_long_value;
unsigned long long unsigned_long_long_value = 1ULL;
float _Complex float_complex;
double _Complex double_complex;
long double _Complex long_double_complex;
/* 1.5 times 2 to the power 1, which is 3. */
double hex_float = 0x1.8p1;

static inline int inline_function(int x) { return x; }
int *restrict restrict_pointer;
void restrict_params(int n, int *restrict a, const int *restrict b);
/* n and m must come first, as the array bounds use them. */
void vla_params(int n, int m, double matrix[n][m]);

struct flexible {
    int count;
    double items[];
};
struct point99 {
    int x, y;
};
struct point99 origin = { .y = 2, .x = 1 };
/* The value without a designator follows the one before it, so 3 goes to element 8. */
int designated[10] = { [2] = 5, [7] = 1, 3 };
struct nested99 {
    struct point99 p;
    /* Returning to p sets y and leaves the x given earlier. */
    int a[3];
} nested_value = { .p.x = 1, .a[1] = 2, .p.y = 3 };
/* The highest index sets the length, so there are two elements. */
struct point99 points[] = { [1] = { .x = 4 }, [0].y = 5 };
int *compound = (int []){ 1, 2, 3 };
const struct point99 *constant_point = &(const struct point99){ 7, 8 };

int c99_body(int n)
{
    int total = 0;
    for (int i = 0; i < n; i++) {
        /* The array is made anew in each round, so only the element just written is read. */
        int vla[n];
        vla[i] = i;
        total += vla[i];
    }
    struct point99 *pp = &(struct point99){ .x = n };
    int mixed = pp->x;
    const char *name = __func__;
    _Bool b = mixed;
    /* The size is fixed when the typedef is reached. */
    typedef int vla_t[n];
    vla_t v;
    v[0] = b;
    int (*matrix)[n] = 0;
    return total + mixed + v[0] + (name != 0) + (matrix != 0) + sizeof(int [n]);
}
