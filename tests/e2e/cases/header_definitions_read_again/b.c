/*
 * The same sum for an argument of 2: 4 + 6 gives 10.
 */
#include "inline.h"

int shared(void)
{
    return twice(2) + thrice(2);
}
