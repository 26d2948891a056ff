/*
 * Misplaced, incomplete and unknown directives in turn; each probe is a syntax error whose name
 * shows that its branch was compiled.
 */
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
int = probe_string_is_true;
#endif
#if 1 / 0
int = probe_divide_is_true;
#else
int = probe_divide_is_false;
#endif
#if 0 && 1 / 0
#endif
#if 1 +
int = probe_error_is_true;
#endif
#error analysis goes on
#warning unknown directives are skipped
#ident "ident"
#pragma once
# 
#line 100 "renamed.c"
int = probe_line;
