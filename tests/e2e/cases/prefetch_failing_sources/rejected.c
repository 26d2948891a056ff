/*
 * The include has to resolve first; rejected then starts at zero.
 */
#include "nothere.h"
#if
#endif
int rejected;
