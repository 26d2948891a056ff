/* Declaration forms of the GNU dialect. */
typeof(int) typeof_int;
__typeof__(typeof_int) *typeof_expression;
typeof(int *) typeof_pointer[2];
__extension__ long long extension_long_long;
__thread int thread_local_value;
int aligned_value __attribute__((aligned(8))) = 0;
__attribute__((noreturn)) void dies(void);
void report_format(const char *, ...) __attribute__((format(printf, 1, 2)));
/* The string replaces the variable's name in the assembler output. */
int asm_labelled __asm__("renamed_symbol");
int asm_labelled_function(int) asm("renamed_function");
/* The attributes stand on the prototype; the definition comes further down. */
static __inline__ int gnu_inline(int) __attribute__((always_inline, unused));
__signed__ char gnu_signed;
__const int gnu_const = 1;
__volatile__ int gnu_volatile;
char *__restrict gnu_restrict;
__asm__(".globl file_scope_asm");

/* Members of the unnamed union and struct are reached as if they were the outer struct's own, as
   .i and .x show. */
struct anonymous_members {
    int kind;
    union {
        int i;
        float f;
    };
    struct {
        int x, y;
    };
} anonymous_value = { .kind = 1, .i = 2, .x = 3 };
struct empty_gnu {};
/* No padding follows c, so a four-byte int makes this five bytes. */
struct __attribute__((packed)) packed_struct {
    char c;
    int i;
};
struct zero_length {
    int n;
    /* Adds nothing to the size and marks where bytes after n begin. */
    char data[0];
};
enum gnu_enum { GNU_A = 1, GNU_B } __attribute__((packed));
typedef int aligned_int __attribute__((aligned(16)));
struct point_gnu {
    int x, y;
} point_value = { .y = 2 };
/* A function with this parameter type accepts either pointer without a cast. */
union transparent {
    int *ip;
    long *lp;
} __attribute__((transparent_union));

static __inline__ int gnu_inline(int x) { return x; }

int gnu_body(int n)
{
    /* The last expression is the value of the block: for n = 3 it is 6. */
    int from_statement = ({ int t = n; t * 2; });
    typeof(n) same_type = n;
    /* Gives n unless it is zero, then 1, and evaluates n once. */
    int elvis = n ?: 1;
    int alignment = __alignof__(int) + __alignof__(from_statement);
    const char *name = __FUNCTION__;
    const char *pretty = __PRETTY_FUNCTION__;
    switch (n) {
    case 1:
        n++;
        break;
    default:
        break;
    }
    /* int and long count as different types even where their sizes agree. */
    return from_statement + same_type + elvis + alignment + (name != pretty) + gnu_inline(n)
        + __builtin_types_compatible_p(int, long);
}

/* One int is read after count, so at least one must be passed: variadic_sum(1, 7) gives 7. */
int variadic_sum(int count, ...)
{
    __builtin_va_list args;
    __builtin_va_start(args, count);
    int first = __builtin_va_arg(args, int);
    __builtin_va_end(args);
    return first;
}
