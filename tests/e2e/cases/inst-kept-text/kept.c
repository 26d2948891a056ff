/* What the analysis does not see but the compiler needs: attributes, asm
   labels, alignment requests, thread-local storage, static assertions,
   pragmas and (in direct mode) the source's own macros, at file scope and in
   function bodies. */
int printf(const char *, ...);

/* Packing drops the three padding bytes before i, giving the 5 bytes asserted below instead of 8. */
struct __attribute__((packed)) Packed { char c; int i; };
/* The request moves i to offset 16 and rounds the size up to 32. */
struct Aligned { char c; int i __attribute__((aligned(16))); };
typedef struct { char c; long l; } __attribute__((__packed__)) PackedTypedef;
struct Plain { char c; int i; } plain;
#pragma pack(push, 1)
/* The pack setting holds until the pop, so this struct takes 5 bytes while Plain keeps its
   padding. */
struct Pushed { char c; int i; };
#pragma pack(pop)
#ident "kept 1.0"
_Static_assert(sizeof(struct Packed) == 5, "packed");
_Alignas(32) static char aligned_buffer[4];
static __thread int per_thread = 3;
__extension__ static long long wide = 1;

#define KEPT_BASE 40
static int base(void) { return KEPT_BASE; }
static int constructed;
/* Runs before main, which therefore prints 1 for constructed. */
__attribute__((constructor)) static void construct(void) { constructed = 1; }
/* The label binds calls of renamed to the symbol of the function below, so they return 7. */
int renamed(void) __asm__("kept_other_name");
int kept_other_name(void) { return 7; }
/* Being weak, the symbol may stay undefined at link time; its address is then null, which main
   tests. */
extern int missing_symbol __attribute__((weak));
int in_section __attribute__((section(".data.kept"))) = 4;
static int cleaned;
static void clean(int *p) { cleaned += *p; }

static int loops(int n) {
    int i, sum = 0;
#pragma GCC unroll 4
    /* For n of 5 this leaves 10 in sum; the next two loops raise it to 20 and then 30. */
    for (i = 0; i < n; i++) sum += i;
#pragma GCC unroll 2
    while (sum < 20) sum++;
#pragma GCC unroll 2
    do sum++; while (sum < 30);
    do {
        sum++;
#pragma GCC diagnostic push
    } while (0);
#pragma GCC diagnostic pop
#define KEPT_STEP 2
    /* The loop that ran once left 31, so sum becomes 33. */
    sum += KEPT_STEP;
#undef KEPT_STEP
    for (i = 0; i < n; i++) {
        if (i == 2)
#pragma GCC diagnostic ignored "-Wunused"
            break;
    }
    {
        /* clean gets the address of scoped when the block ends and adds 33 to cleaned; the later
           change to sum does not reach it. */
        int scoped __attribute__((cleanup(clean))) = sum;
        struct __attribute__((packed)) Local { char c; int i; } local;
        sum += (int)sizeof local;
    }
    /* The break left i at 2, so for n of 5 the result is 38 + 2 = 40. */
    return sum + i;
#pragma GCC diagnostic push
}

int main(void) {
    printf("%d %d %d %d\n", (int)sizeof(struct Packed), (int)sizeof(struct Aligned),
           (int)sizeof(PackedTypedef), (int)sizeof(struct Pushed));
    printf("%d %d %d %d\n", (int)((unsigned long)aligned_buffer % 32), per_thread, (int)wide, (int)sizeof plain);
    printf("%d %d %d %d\n", constructed, renamed(), &missing_symbol == 0, in_section);
    printf("%d\n", loops(5));
    printf("%d %d\n", cleaned, base());
    return 0;
}
