/*
 * Reads seven standard headers; sum returns count without touching further arguments.
 */
#include <stddef.h>
#include <stdarg.h>
#include <limits.h>
#include <float.h>
#include <iso646.h>
#include <stdbool.h>
#include <stdint.h>

int sum(int count, ...)
{
    return count;
}
