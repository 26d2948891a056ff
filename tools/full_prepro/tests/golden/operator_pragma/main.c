/* Writes _Pragma directly, from a macro body, and with a wide string. */
_Pragma("weak foo") int x;
#define P(n) _Pragma(#n) int n;
int w; P(y)
_Pragma("clang __debug crash") int z;
_Pragma(L"a \"b\"")
_Pragma("clang \t __debug llvm_fatal_error") _Pragma("clang /* c */ __debug overflow_stack")
