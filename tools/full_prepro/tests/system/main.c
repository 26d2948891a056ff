/* The common standard headers, C90 first, then those of C99. */
#include <assert.h>
#include <ctype.h>
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <locale.h>
#include <math.h>
#include <setjmp.h>
#include <signal.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#ifndef STD_ansi
#include <fenv.h>
#include <inttypes.h>
#include <iso646.h>
#include <stdbool.h>
#include <stdint.h>
#include <wchar.h>
#include <wctype.h>
#endif

int main(void) {
  char line[BUFSIZ];
  /* The && keeps line from being read when fgets returns NULL and may have left it unset. The cast
     is needed because isdigit takes only EOF and unsigned char values, and a plain char can be
     negative. */
  if (fgets(line, sizeof line, stdin) && isdigit((unsigned char)line[0])) return (int)strtol(line, NULL, 10);
  assert(EOF < 0);
  return EXIT_SUCCESS;
}
