/*
 * puts adds the newline itself and returns EOF on failure.
 */
#include <stdio.h>
int one(void) { return puts("one"); }
