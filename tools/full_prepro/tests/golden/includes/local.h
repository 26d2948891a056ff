/* local */
#include "sub/deep.h"
int local;
