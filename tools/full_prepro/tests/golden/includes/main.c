/*
 * Combines nested, angled and repeated includes, with a declaration after them all.
 */
#include "local.h"
#include <angle.h>
#include "guarded.h"
#include "guarded.h"
int end_of_main;
