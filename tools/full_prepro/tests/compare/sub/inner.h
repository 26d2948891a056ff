/*
 * The quoted name is found beside this header, in sub.
 */
#include "deeper.h"
const char *inner = __FILE__;
