#include "high.h"
#include "low/low.h"
#include "../low/low.h"
#  include <low/low.h>
#include <high/high.h>
#include "generated.h"
#include "high/generated.h"
#include <cstdio>
