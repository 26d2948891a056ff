/*
 * The second include adds nothing, and N makes the array two long.
 */
#include "a.h"
#include "a.h"
int a[N];
