/*
 * Covers an include name ending in .inc and a #line name with escapes.
 */
#include "h.inc"
int a;
#line 10 "x\ny\t\\z.c"
int b;
const char *f = __FILE__;
