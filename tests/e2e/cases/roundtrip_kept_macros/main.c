/* KEPT and KEPT_OBJECT are kept */
#define KEPT(a, b) \
    ((a) + (b))
#define KEPT_OBJECT 2 /* on the definition's line */
#define EXPANDED 3
int v = KEPT(1, EXPANDED);
int w = KEPT_OBJECT;
#undef KEPT
#define KEPT(a) (a)
int x = KEPT(EXPANDED);
int = probe;
