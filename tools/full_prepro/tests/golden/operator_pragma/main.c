_Pragma("weak foo") int x;
#define P(n) _Pragma(#n) int n;
int w; P(y)
_Pragma("clang __debug crash") int z;
_Pragma(L"a \"b\"")
