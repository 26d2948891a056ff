/*
 * Two macros given the function's name and 1 precede its return of x + 2.
 */
#include "a\b.inst.h"
int backslashed ( int x ) { 

ZPV_CD1(backslashed,1)
 {{ZPV_CDF(backslashed,1)
return x + 2 ; 
}
} }

