/* Writes __pragma, which takes bare tokens, directly and from a macro body. */
__pragma(clang __debug crash) int a;
#define X 1
__pragma(push_macro("X"))
#undef X
__pragma(pop_macro("X")) int b = X;
#define M(x) __pragma(pack(x)) int m;
M(1)
