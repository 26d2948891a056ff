/*
 * measure gives the string's length plus 2: "abc" gives 5.
 */
#include <string.h>

static int twice(int x) { return 2 * x; }

size_t measure(const char *s) { return strlen(s) + twice(1); }
