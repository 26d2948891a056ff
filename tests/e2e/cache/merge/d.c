/*
 * struct inner stays incomplete here, so its pointer is only compared.
 */
#include "def.h"
int d(void) { return from_header(1) + *shared_count + (shared_outer.in != 0); }
typedef int handler(int);
/* Declares a function through the typedef, not a variable. */
handler handle;
int d2(void) { return handle(1); }
