#elif 1
#else
#endif
#if 1
#else
#else
#elif 1
#endif
#if
#endif
#ifdef
#endif
#undef 3
#assert machine
#unassert (x86)
#if "text"
/* a string makes the condition true */
#endif
#if 1 / 0
int = probe_divide;
#else
/* divide by zero is 0 */
#endif
#if 0 && 1 / 0
#endif
#if 1 +
/* an error makes the condition true */
#endif
#error analysis goes on
#warning unknown directives are skipped
#ident "ident"
#pragma once
# 
#line 100 "renamed.c"
int = probe_line;
