#include <high/high.h>
