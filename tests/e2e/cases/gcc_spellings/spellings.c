/* Each double-underscore spelling that the GNU compiler reads in every
   language mode, once (tests/e2e/CMakeLists.txt has the compiler check this
   file in its modes c89, c99 and gnu99). Static names are each file's own. */
int printf(const char *format, ...);
struct s { int a; double b; };
static int x;
__extension__ typedef long long wide;
static __const int c1 = 1;
static __const__ int c2 = 2;
static __volatile int v1;
static __volatile__ int v2;
static __signed char sc1;
static __signed__ char sc2;
static int *__restrict r1;
static int *__restrict__ r2;
static __typeof(x) t1;
static __typeof__(x) t2;
__inline int i1(void) { return __alignof(double); }
extern __inline__ int i2(void) { return __alignof__(struct s); }
static int l1 __asm("l1_name");
static int l2 __asm__("l2_name");
static void f(void)
{
    __asm("nop");
    __asm__ __volatile__("" : : : "memory");
    __asm volatile("nop");
    printf("%d %d\n", (int)__alignof__(struct s), (int)sizeof(__typeof__(x)));
    r1 = (__typeof__(r1)) 0;
}
