/* Ordinary C of the kind the analyser meets, without system headers: its
   own typedefs, struct and union declarations, function pointers, old-style
   definitions, every statement and initializer form. */
typedef unsigned long size_t;
typedef struct file FILE;
extern FILE *stdout;
extern void *malloc(size_t);
extern void *calloc(size_t, size_t);
extern void free(void *);
extern void *memset(void *, int, size_t);
extern int strcmp(const char *, const char *);
extern long strtol(const char *, char **, int);
extern int fprintf(FILE *, const char *, ...);
extern int printf(const char *, ...);
extern int snprintf(char *, size_t, const char *, ...);
extern void qsort(void *, size_t, size_t, int (*)(const void *, const void *));
extern int isspace(int);

typedef struct node0 {
    struct node0 *next;
    const char *key;
    unsigned long hash;
    union {
        long as_long;
        double as_double;
        void *as_pointer;
    } value;
    int kind : 4;
    unsigned flags : 12;
} node0_t;

typedef int (*compare0_fn)(const void *, const void *);
/* The values are 0, 4 and 5: BLUE continues from GREEN. The comma after the last name is allowed. */
typedef enum { COLOR0_RED, COLOR0_GREEN = 4, COLOR0_BLUE, } color0_t;

/* Chained hash table. A capacity of 0 goes with no bucket array, which is how default_table0
   starts; the first insert allocates it. */
struct table0 {
    node0_t **buckets;
    size_t count, capacity;
    compare0_fn compare;
    char name[32];
};

static const int primes0[] = { 3, 7, 13, 31, 61, 127, 251, 509, 1021 };
/* Elements without a designator are zero, so only indexes 2 and 5 are set. */
static int lookup0[8] = { [2] = 1, [5] = 2 };
static struct table0 default_table0 = { 0, 0, 0, 0, "default" };
static const struct { int code; const char *text; } messages0[] = {
    { 1, "one" }, { 2, "two" }, { .code = 3, .text = "three" },
};

extern int printf(const char *, ...);

/* Multiplies by 33 and mixes in one byte at a time: "a" gives 5381 * 33 = 177573, then 177573 ^ 97
   = 177604. */
static unsigned long hash0(const char *text)
{
    unsigned long h = 5381;
    int c;
    /* Without the cast, a byte above 127 could be negative and would spread its sign over the high
       bits of h. */
    while ((c = (unsigned char)*text++) != 0)
        h = ((h << 5) + h) ^ (unsigned long)c;
    return h;
}

/* Capacity goes 0, 8, 16, 32 and so on. When calloc fails the table is left as it was and -1 is
   returned. */
static int grow0(struct table0 *t)
{
    size_t i, n = t->capacity ? t->capacity * 2 : 8;
    node0_t **fresh = (node0_t **)calloc(n, sizeof *fresh);
    if (fresh == ((void *)0))
        return -1;
    for (i = 0; i < t->capacity; ++i) {
        node0_t *p = t->buckets[i], *next;
        for (; p; p = next) {
            /* Saved first, because the next line relinks p into its new chain. Nodes are moved,
               not copied, so pointers to them stay valid. */
            next = p->next;
            p->next = fresh[p->hash % n];
            fresh[p->hash % n] = p;
        }
    }
    free(t->buckets);
    t->buckets = fresh;
    t->capacity = n;
    return 0;
}

/* Adds a key or updates its value, and returns the node, or null when memory runs out. The node
   keeps the key pointer itself, so the string must outlive the table. */
node0_t *insert0(struct table0 *t, const char *key, long value)
{
    unsigned long h = hash0(key);
    node0_t *p;
    /* Also true for an empty table (0 >= 0), so the capacity is not zero when the modulo below
       uses it. */
    if (t->count >= t->capacity && grow0(t) != 0)
        return ((void *)0);
    for (p = t->buckets[h % t->capacity]; p != ((void *)0); p = p->next)
        if (p->hash == h && strcmp(p->key, key) == 0)
            goto found;
    p = malloc(sizeof(node0_t));
    if (!p)
        return 0;
    memset(p, 0, sizeof *p);
    p->key = key;
    p->hash = h;
    p->next = t->buckets[h % t->capacity];
    t->buckets[h % t->capacity] = p;
    t->count++;
/* Reached by the jump for a known key and by falling through for a new node, so both get value and
   kind here. */
found:
    p->value.as_long = value;
    p->kind = value < 0 ? -1 : value > 0 ? 1 : 0;
    return p;
}

int classify0(int c, color0_t color)
{
    int result = 0;
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
        result = 1;
        break;
    case '0': case '1': case '2': case '3': case '4':
        result = 2;
        break;
    default:
        if (isspace(c) || c == '\t')
            result = 3;
        else if (c >= 'A' && c <= 'Z')
            result = 4;
        else
            result = -1;
    }
    /* A positive class doubles until it is at least 64: 1, 2 and 4 end at 64, while 3 passes 48
       and ends at 96. */
    do {
        result <<= 1;
    } while (result > 0 && result < 64);
    return color == COLOR0_RED ? result : result + (int)color;
}

double average0(const double *values, int n)
{
    double sum = 0.0;
    int i;
    if (n <= 0)
        return 0;
    for (i = 0; i < n; i++)
        sum += values[i];
    return sum / n;
}

static int by_key0(const void *a, const void *b)
{
    /* qsort passes the addresses of elements, and the elements are node pointers, hence two
       levels. */
    const node0_t *const *x = a;
    const node0_t *const *y = b;
    return strcmp((*x)->key, (*y)->key);
}

void dump0(struct table0 *t, FILE *out)
{
    size_t i, k = 0;
    /* The extra byte keeps the request above zero for an empty table, where malloc(0) may return
       null. */
    node0_t **all = malloc(t->count * sizeof(node0_t *) + 1);
    if (!all)
        return;
    for (i = 0; i < t->capacity; i++) {
        node0_t *p;
        for (p = t->buckets[i]; p; p = p->next)
            all[k++] = p;
    }
    qsort(all, k, sizeof all[0], t->compare ? t->compare : by_key0);
    for (i = 0; i < k; i++)
        fprintf(out, "%s=%ld%c", all[i]->key, all[i]->value.as_long, i + 1 < k ? ',' : '\n');
    free(all);
}

int run0(int argc, char **argv)
{
    struct table0 t = default_table0;
    int i, status = 0;
    char buffer[sizeof(t.name) * 2];
    /* The sum is 320.25 (0x1p4 is 16), so the average printed below is 64.05. */
    double values[] = { 1.5, 2.25, 3e2, .5, 0x1p4 };
    unsigned long long big = 18446744073709551615ULL;
    t.compare = by_key0;
    for (i = 1; i < argc; ++i) {
        long v = strtol(argv[i], ((void *)0), 10);
        if (insert0(&t, argv[i], v) == ((void *)0)) {
            status = 1;
            continue;
        }
        snprintf(buffer, sizeof buffer, "%d:%s", i, argv[i]);
    }
    /* Skipped when an insert failed; otherwise i counts down from where the for loop left it. */
    while (status == 0 && i-- > 0) {
        if (classify0(argv[0][0], COLOR0_BLUE) < 0)
            break;
    }
    dump0(&t, stdout);
    printf("%f %llu %d %s\n", average0(values, (int)(sizeof values / sizeof values[0])), big,
           primes0[sizeof primes0 / sizeof *primes0 - 1], messages0[0].text);
    {
        int matrix[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
        /* Points to whole rows of three, so row[1][1] is the middle 1 and status does not change. */
        int (*row)[3] = matrix;
        status += row[1][1] - 1;
    }
    /* The low three bits of big are all set, so a run without failures returns 7. */
    return status ? status : (int)(big & 0x7);
}

/* Old-style definition, parameters named like typedefs, nested scopes. */
int old_style(a, b)
    int a;
    char *b;
{
    return a + (b != 0);
}

typedef int T;
/* The return type and the type of x still use the typedef; the second parameter then hides it, so
   T * x below is a product and not a declaration. */
static T shadow(T x, int T)
{
    T = T * x;
    {
        int y = T;
        return y;
    }
}
/* The parameter's scope has ended, and T names the type again. */
T after_shadow;

int loops(int n)
{
    int i = 0, total = 0;
    /* With n = 5 this adds 0 to 4, giving 10; the for loop takes off 2 and 4, and 4 is returned. */
    do total += i; while (++i < n);
    for (int k = 0; k < n; k++) {
        if (k % 2) continue;
        else if (k > 10) break;
        total -= k;
    }
    /* Reads as n-- > 0, since the longest token is taken first. */
    while (n --> 0)
        ;
    return total > 0 ? total : -total;
}
