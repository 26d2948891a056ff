/*
 * Prints 1, the length of "x". Most of these headers are only read, since main uses just three of
 * them.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stddef.h>
#include <time.h>
#include <assert.h>
#include <signal.h>
#include <setjmp.h>
#include <float.h>
#include <locale.h>

int main(void)
{
    printf("%d\n", (int)strlen("x"));
    return EXIT_SUCCESS;
}
