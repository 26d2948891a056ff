#include "def.h"
int d(void) { return from_header(1) + *shared_count + (shared_outer.in != 0); }
