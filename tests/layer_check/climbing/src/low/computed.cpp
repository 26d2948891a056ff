// Includes an upper-layer header through a macro, not a literal name.
#define HEADER "high/high.h"
#include HEADER
