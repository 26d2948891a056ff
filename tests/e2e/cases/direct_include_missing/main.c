#include "nothere.h"
#include <alsonothere.h>
#include nobracket
#include "unclosed
int = probe;
