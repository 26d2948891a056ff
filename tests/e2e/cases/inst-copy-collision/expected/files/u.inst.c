/*
 * Two macros given the function's name and 1 precede its return of 1.
 */
#include "u.inst.h"
int first ( void ) { 

ZPV_CD1(first,1)
 {{ZPV_CDF(first,1)
return 1 ; 
}
} }

