#ifndef X_H /* guard */
#define X_H 1 /* value */
#define K 2 /* kept */
#pragma weak x /* p */
#include "h.h" /* hdr */
int a; /* text */
#endif /* X_H */
