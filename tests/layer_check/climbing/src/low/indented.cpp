#if 1
#  include "high/high.h"
#endif
