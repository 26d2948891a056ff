/*
 * Tests predicates before #assert, after it, and again after #unassert.
 */
#if #machine(x86)
int m;
#endif
#if #cpu( i386 (x) ) && !#system(linux) /* c */
int c;
#endif
#assert system(linux)
#if #system (linux)
int s;
#endif
#unassert system(linux)
#if #system(linux)
int no;
#elif #machine(x86) \
  || 0
int el;
#endif
int end;
