#include "sub\h.h"
??=define T 1
int a$b = T;
const char *q = "what??!";
// a line comment in every dialect
