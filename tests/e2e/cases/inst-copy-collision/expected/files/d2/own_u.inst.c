/*
 * Two macros given the function's name and 1 precede its return of 2.
 */
#include "own_u.inst.h"
int second ( void ) { 

ZPV_CD1(second,1)
 {{ZPV_CDF(second,1)
return 2 ; 
}
} }

