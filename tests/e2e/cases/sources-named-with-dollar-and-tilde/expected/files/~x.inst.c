/*
 * Two macros given the function's name and 1 precede its return of 3.
 */
#include "~x.inst.h"
int t ( void ) { 

ZPV_CD1(t,1)
 {{ZPV_CDF(t,1)
return 3 ; 
}
} }

