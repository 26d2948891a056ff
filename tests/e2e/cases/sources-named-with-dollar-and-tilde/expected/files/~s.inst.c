/*
 * Two macros given the function's name and 1 precede its return of 4.
 */
#include "~s.inst.h"
int s ( void ) { 

ZPV_CD1(s,1)
 {{ZPV_CDF(s,1)
return 4 ; 
}
} }

