#define ONE 1
#define TWO  (ONE + ONE)   /* a comment in a definition */
#define F0() 0
#define F2(a, b) ((a) * (b))
#define V(fmt, ...) f(fmt, __VA_ARGS__)
#define G(args...) g(args)
#define LONG(x) \
  ((x) + \
   1)
int between;
#undef ONE
#define ONE 1
int after;
