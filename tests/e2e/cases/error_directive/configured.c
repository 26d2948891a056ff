/*
 * guard.h stops the translation only when ONLY_C89 is defined.
 */
#include "guard.h"
int configured;
