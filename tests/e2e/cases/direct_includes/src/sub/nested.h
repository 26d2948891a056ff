/* src/sub/nested.h */
#include "near.h"
