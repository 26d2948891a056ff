int a = 1 +\
  2;
#define PLUS +
#define CAT(a, b) a ## b
#define STR(a) #a
int b = +PLUS 1;
int c = CAT(x, y) + CAT(1, 2);
const char *d = STR( a  +  b );
int e = 1 - -PLUS\
1;
int lon\
g_name;
x = a+++b;
