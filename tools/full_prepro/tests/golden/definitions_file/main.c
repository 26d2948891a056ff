/*
 * Uses macros that it does not define, so definitions come from outside.
 */
#include <sys.h>
int p = PLAIN;
int e = EMPTY_BODY 0;
int f = FUN(1, 2);
int s = SPACED;
int r = REPLACED;
int cmd = FROM_COMMAND_LINE;
#ifdef REMOVED
int removed_is_defined;
#endif
