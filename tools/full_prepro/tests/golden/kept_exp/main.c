/* Uses macros in text, in conditions and as an include name, while K is redefined, saved and
   restored. */
#define K 3
#define F(x) ((x) + 1)
#define E(x) [x]
#define USES_K (K * 2)
#if K == 3 && F(1) == 2
int k_expands_in_if;
#endif
int a = K;
int b = F(E(K));
int c = USES_K;
/* Without a parenthesis after it, F is not a macro call. */
int d = F;
#undef K
#define K 4
int e = K;
#define HDR "kept.h"
#include HDR
#define SELF (SELF + 1)
#if SELF
/* SELF expands once to (SELF + 1); the inner name counts as 0, so the condition is 1. */
int self_refers_to_itself_once;
#endif
int s = SELF;
#include HDR
#pragma push_macro("K")
#undef K
#define K 5
#pragma pop_macro("K")
/* The pop brings back the body 4 that K had before 5. */
int after_pop = K;
