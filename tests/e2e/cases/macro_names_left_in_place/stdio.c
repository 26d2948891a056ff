/*
 * Writes one x without a newline; a negative result means failure.
 */
#include <stdio.h>

int say(void)
{
    return fputs("x", stderr);
}
