/*
 * Defines both objects that h.h declares; without initializers they start zeroed.
 */
#include "h.h"
struct S gs;
T gt;
int fb(void){ return gs.m + gt.n; }
