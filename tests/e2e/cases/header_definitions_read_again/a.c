/*
 * Adds the inline and the plain helper: 2 + 3 gives 5.
 */
#include "inline.h"

int shared(void)
{
    return twice(1) + thrice(1);
}
