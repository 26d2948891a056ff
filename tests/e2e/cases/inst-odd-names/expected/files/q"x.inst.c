#include <@WORK@/q"x.inst.h>
int quoted ( int x ) { 

ZPV_CD1(quoted,1)
 {{ZPV_CDF(quoted,1)
return x + 1 ; 
}
} }

