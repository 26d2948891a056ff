/* GNU spellings on small functions. The attribute stands on a separate prototype, because GCC does
   not accept it after the declarator of a definition. */
static __inline__ int twice(int x) __attribute__((unused));
static __inline__ int twice(int x) { return 2 * x; }
__extension__ typedef long long wide;
int copy(char *__restrict dst, const char *__restrict src) __attribute__ ((nonnull (1, 2)));
void spin(void) { __asm__ __volatile__ ("nop"); }
