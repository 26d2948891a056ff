/* Declaration forms of C89. */
extern int ext_declared;
static int file_local = 1;
int tentative;
/* Repeated tentative definitions stand for one object, which starts at zero. */
int tentative;
extern int tentative;
const volatile unsigned long cv_value = 2UL;
/* Both qualifiers belong to the pointer; the int it points to stays writable. */
int *const volatile const_pointer = 0;
const int *pointer_to_const, **pointer_to_pointer;

typedef signed char schar_t, *schar_ptr;
typedef int (*handler_t)(int, char **);
typedef handler_t handler_table_t[4];
/* The typedef may name the struct before its members are known. */
typedef struct node node_t;

/* A pointer to a function returning a pointer to an array of four ints. */
int (*(*returns_array)(void))[4];
/* A pointer to an array of three pointers to functions returning char *. */
char *(*(*dispatch)[3])(int);
/* A function taking and returning a pointer to a function. */
void (*install(int sig, void (*handler)(int)))(int);
int (*table_of_functions[3])(void);
handler_table_t handlers;

struct node {
    struct node *next;
    union {
        int i;
        double d;
    } value;
    unsigned flag : 1;
    /* An unnamed field of width zero closes the current unit, so wide starts in a new one. */
    unsigned : 0;
    signed int wide : 7;
    const char *label, **labels;
};
struct incomplete;
/* A pointer is allowed because the size of the struct is not needed. */
struct incomplete *use_incomplete;
union mixed {
    char c;
    long l;
    float f;
};
struct outer {
    struct inner {
        int depth;
    } in;
    enum inner_kind { KIND_A, KIND_B } kind;
};
/* C does not scope the tag to outer, so struct inner can be used here. */
struct inner reuse_inner;

/* The values are 0, 5, 6 and 16. */
enum color { RED, GREEN = 5, BLUE, LAST = BLUE + 10 };
enum { ANON_A = 'a', ANON_B = sizeof(int), ANON_C = ANON_A | 2 };
enum color paint = GREEN;

static const char *const names[] = { "red", "green", 0 };
int matrix[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
/* The inner braces set the union's first member, i; the last 1 goes to flag, and the rest is zero. */
struct node head = { 0, { 1 }, 1 };
/* Adjacent literals join into "abcdef", seven bytes with the terminator. */
char text[] = "abc" "def";
union mixed first_member = { 'x' };
long double long_double_value;
short int short_value;
long int long_value;
unsigned unsigned_value;
signed signed_value;
float float_value;
unsigned char bytes[sizeof(struct node)];

int f_void(void);
/* Empty parentheses leave the parameters unspecified, while (void) says there are none. */
int f_unprototyped();
int f_params(int a, char *b, double c[], int (*cb)(int), struct node n);
int f_abstract(int, char *, double [], int (*)(int), int (*)[4], void (*)(void), const int *const);
struct node f_returns_struct(node_t *);
static int varargs(const char *format, ...);

/* Old-style definition: the types follow the list and give callers no prototype. */
int old_style(a, b, c)
    int a;
    char *b;
    double c;
{
    return a + (int) c + (b != 0);
}

/* C89 takes both the missing return type and the missing parameter type as int. */
implicit_int(x)
{
    return x;
}

unsigned short casts(schar_ptr s)
{
    register int r = (int) sizeof(struct node);
    auto long a = (long) (unsigned char) r;
    int n = sizeof(int (*)[4]) + sizeof(char *(*)(int)) + sizeof r + sizeof(const volatile int *);
    void *p = (void *) (int (*)[4]) 0;
    handler_t h = (handler_t) (int (*)(int, char **)) 0;
    struct local {
        int inner;
    } l;
    /* The name lasts only to the end of this function, so shadows_typedef can reuse it for a
       variable. */
    typedef int local_type;
    local_type lt = 1;
    extern int ext_in_block;
    static int static_in_block;
    {
        int shadow = r;
        {
            int shadow = 2;
            n += shadow;
        }
        n += shadow;
    }
    l.inner = n + *s;
    return (unsigned short) (a + n + lt + static_in_block + (p != 0) + (h != 0) + l.inner);
}

int shadows_typedef(void)
{
    int local_type = 3;
    /* A block may hide the file-scope typedef with a variable. */
    int schar_t = 4;
    return local_type + schar_t;
}

static int varargs(const char *format, ...)
{
    return format != 0;
}
