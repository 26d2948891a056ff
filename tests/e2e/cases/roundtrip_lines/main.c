#define PAIR(a, b) a + b
int x = PAIR(1, /* a comment
 over lines */ 2);
int = probe_line_4;






























/* after a gap of 30 lines */
int = probe_line_36;
#line 200 "other.c"
/* renamed */
int = probe_line_201;
#if 0
/* excluded
*/
#endif
int w = PAIR(
  1,
  2
);
int spliced = \
  3;
int = probe_line_212;
