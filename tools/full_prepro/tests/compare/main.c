/* Macros that are easy to get wrong: the examples of the C standard's macro section, pastes,
   stringizing, painted names, empty arguments, operator pragmas, files named in text and the
   built-in macros the compiler has. */
#include "named.h"
#include "sub/inner.h"
#define x 3
#define f(a) f(x * (a))
#undef x
#define x 2
#define g f
#define z z[0]
#define h g(~
#define m(a) a(w)
#define w 0,1
#define t(a) a
#define p() int
#define q(x) x
#define r(x,y) x ## y
#define str(x) # x
f(y+1) + f(f(z)) % t(t(g)(0) + t)(1);
g(x+(3,4)-w) | h 5) & m
(f)^m(m);
p() i[q()] = { q(1), r(2,3), r(4,), r(,5), r(,) };
char c[2][6] = { str(hello), str() };
#undef str
#define str(s) # s
#define xstr(s) str(s)
#define debug(s, t) printf("x" # s "= %d, x" # t "= %s", \
 x ## s, x ## t)
#define INCFILE(n) vers ## n
#define glue(a, b) a ## b
#define xglue(a, b) glue(a, b)
#define HIGHLOW "hello"
#define LOW LOW ", world"
debug(1, 2);
fputs(str(strncmp("abc\0d", "abc", '\4') // this goes away
 == 0) str(: @\n), s);
xstr(INCFILE(2).hh)
glue(HIGH, LOW);
xglue(HIGH, LOW)
#define hash_hash # ## #
#define mkstr(a) # a
#define in_between(a) mkstr(a)
#define join(c, d) in_between(c hash_hash d)
char p[] = join(x, y);
#define t3(x,y,z) x ## y ## z
int j[] = { t3(1,2,3), t3(,4,5), t3(6,,7), t3(8,9,),
 t3(10,,), t3(,11,), t3(,,12), t3(,,) };
#define showlist(...) puts(#__VA_ARGS__)
#define report(test, ...) ((test)?puts(#test):\
 printf(__VA_ARGS__))
showlist(The first, second, and third items.);
report(x>y, "x is %d but y is %d", x, y);
#define AA BB
#define BB AA
AA BB
#define f2(v) g2(v)
#define g2(v) f2(v) + v
f2(1) g2(2)
#define call(fn) fn
call(f)
(7) f
#define EMPTY
#define LPAREN (
EMPTY # define not_a_directive
call(LPAREN) int k;
#define G(a, b) a##b
G(., .) G(+, -) G(-, >) G(<, <=) G(L, "s") G(1, e) G(0x, 1p)
#define esc(s) #s
esc("a\"b" '\'' "\\") esc(  a  /* c */  b  ) esc(
 a
 b )
_Pragma("weak foo") int after_pragma;
#define PRAGMA(text) _Pragma(#text) int after_pragma_##text;
PRAGMA(omp)
const char *file = __FILE__; int line = __LINE__;
int continued = __LINE__ +
 __LINE__;
#if defined __has_feature || defined __has_extension || defined __is_identifier
int library_builtins;
#endif
#if defined __has_include && __has_include("named.h") && !__has_include("no_such_header.h")
int has_include;
#endif
