#define ONE 1
#define TWO (ONE + ONE)
#define ADD(a, b) ((a) + (b))
#define EMPTY
#define CALL(f) f(1)
#define ID(x) x
int a = ONE;
int b = TWO;
int c = ADD( ONE , TWO );
int d = ADD(1,
            /* inside */ 2) + 3;
EMPTY int e;
int f = ONE/* next */;
int g = ADD;
int h = CALL(ID);
int i = ID(ONE)ID(2);
int j = ID(-)ID(-)1;
int k = ID(ID(ID(3)));
const char *l = __FILE__;
#define EMPTY_F(x)
int m = ID(4 /* same line */);
EMPTY_F(/* in an empty use */) int n;
int o = ID // a comment with (parentheses)
  (5);
#define TOG ID
int q = /* a */ ID(1 /* b */) /* c */ + 1;
int r = TOG /* between */ (7);
