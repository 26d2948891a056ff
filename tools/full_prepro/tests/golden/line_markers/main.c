/* Mixes #line with numbered markers and reads the position after each. */
int a = __LINE__;
#line 10 "other.c"
const char *f = __FILE__; int l = __LINE__;
#include "h2.h"
# 40 "x.c" 1
int x = __LINE__;
#line 7
const char *g = __FILE__;
# 3 "other.c" 2
int y = __LINE__;
