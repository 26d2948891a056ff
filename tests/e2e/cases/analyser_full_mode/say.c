/*
 * Prints hi and a newline, which puts adds itself.
 */
#include <stdio.h>
void say(void) { puts("hi"); }
