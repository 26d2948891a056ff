// A header the build has not generated yet.
#include "high/generated.h"
