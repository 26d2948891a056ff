/* Each comment marks a branch that must be compiled; the probes in the
   other branches would be syntax errors. */
#if defined(FROM_OPTION) && FROM_DEF_BODY > 2
/* -D and the definitions file */
#elif 1
int = probe_elif;
#endif
#if 0
int = probe_if0;
#elif FROM_OPTION_VALUE == 7
/* elif taken */
#elif 1
int = probe_second_elif;
#else
int = probe_else;
#endif
#ifdef UNDONE
int = probe_undone;
#else
/* -U removed it */
#endif
#ifndef NEVER_DEFINED
/* ifndef */
#endif
#define LOCAL 1
#ifdef LOCAL
int = probe_source_define;
#else
/* a source #define defines nothing */
#endif
#if FN_FROM_DEF(1) == 5 && !defined NEVER_DEFINED && !defined COMMENTED_OUT
/* function-like macro of the definitions file */
#endif
#if __LINE__ == 34
/* __LINE__ */
#endif
#if 0
#if 1
int = probe_nested;
#endif
#else
/* nested region skipped */
#endif
#assert machine(x86)
#if #machine(x86) && !#machine(arm)
/* predicate */
#endif
#if (2 + 3) * 2 == 10 && -1 < 0 && ~0 == -1 && 1 << 33 == 2
/* arithmetic */
#endif
int end_of_file;
