/* Puts expansions side by side whose tokens must not merge when written out. */
#define G(a) a
/* Without a separator, G(-)G(>) would read back as the single token "->". */
#define H(p) G(p)G(1)G(p)G(-)G(>)-G(p).G(p)G(1.5)G(p)G("s")G(p)*G(p)
int i = H(x);
/* Here the uses around the dot give 1 . 1, which must not become the number 1.1. */
int j = H(1);
