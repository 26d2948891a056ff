int a;
#pragma clang __debug crash
#pragma clang __debug captured
int b;
#pragma clang __debug llvm_fatal_error
