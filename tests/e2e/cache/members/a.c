/*
 * Adds one member from each of the objects h.h declares.
 */
#include "h.h"
int fa(void){ return gs.m + gt.n; }
