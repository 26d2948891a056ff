/*
 * Calls shared through the prototype that h.h gives.
 */
#include "h.h"
int fc(void) { return shared(3); }
