/*
 * K comes from h.h, so fa returns 1.
 */
#include "h.h"
int fa(void) { return K; }
