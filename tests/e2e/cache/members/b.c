#include "h.h"
struct S gs;
int fb(void){ return gs.m; }
