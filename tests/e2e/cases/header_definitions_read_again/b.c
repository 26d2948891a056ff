#include "inline.h"

int shared(void)
{
    return twice(2);
}
