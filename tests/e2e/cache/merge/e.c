/*
 * Completes struct inner, which the access to in->member needs.
 */
#include "def.h"
struct inner { int member; };
int e(void)
{
    /* These block declarations name the same entities as those in def.h. */
    extern int *shared_count;
    extern int later(int);
    return from_header(2) + *shared_count + later(3) + shared_outer.in->member;
}
int handle(int v) { return v; }
