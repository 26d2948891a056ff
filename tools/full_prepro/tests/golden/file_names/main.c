/*
 * Reaches headers by three routes, so their reported names can be compared.
 */
#include "h.h"
#include "sub/s.h"
#include <d.h>
const char *m = __FILE__;
#define R 1
/* The body differs from the first R, which makes this an incompatible redefinition. */
#define R 2
