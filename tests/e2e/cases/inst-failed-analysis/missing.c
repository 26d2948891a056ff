/*
 * uses returns MISSING, which has to come from the header included here.
 */
#include "missing.h"
int uses(void) { return MISSING; }
