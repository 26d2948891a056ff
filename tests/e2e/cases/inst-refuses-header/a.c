/*
 * f returns 3, the value LIMIT gets from the header above.
 */
#include "a._x.h"
int f(void) { return LIMIT; }
