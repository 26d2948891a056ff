/*
 * Two macros given the function's name and 1 precede its return of 3.
 */
#include "fine.inst.h"
int fine ( void ) { 

ZPV_CD1(fine,1)
 {{ZPV_CDF(fine,1)
return 3 ; 
}
} }

