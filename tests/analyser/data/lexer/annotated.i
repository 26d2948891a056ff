# 1 "main.c"
int a;
/*@FEN #i0000 "inc.h"*/
# 1 "inc.h" 1
int c; /* note */
# 3 "main.c" 2
long b = /*@FEN #m0000 MAX(1,2)*/((1)>(2)?(1):(2))/*@FEN #f0000  */;
