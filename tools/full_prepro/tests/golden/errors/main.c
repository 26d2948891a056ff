#include "missing.h"
int after_missing;
#error stop here
int after_error;
/* unterminated
