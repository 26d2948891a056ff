/*
 * One include brings b first, then a, before main_c.
 */
#include "a.h"
int main_c;
