/*
 * s must be a terminated string, since strlen reads up to the zero byte.
 */
#include <string.h>
int two(const char* s) { return (int)strlen(s); }
