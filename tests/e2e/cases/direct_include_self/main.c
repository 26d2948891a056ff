/*
 * self.h includes itself unguarded, so only a depth limit ends it.
 */
#include "self.h"
int a;
int = probe;
