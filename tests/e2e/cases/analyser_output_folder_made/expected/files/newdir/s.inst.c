/*
 * f returns 1 after two macro calls; the closing braces match the added blocks.
 */
#include "s.inst.h"
int f ( void ) { 

ZPV_CD1(f,1)
 {{ZPV_CDF(f,1)
return 1 ; 
}
} }

