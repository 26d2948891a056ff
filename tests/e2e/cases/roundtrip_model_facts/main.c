/* A block comment
   over two lines */
#include "local.h"
#include <lib.h>
#include "local.h"
// a line comment
#define OBJECT 1
#define NONE() 0
#define PAIR(first, second) \
    ((first) + (second))
#define LOG(format, ...) log_it(format, __VA_ARGS__)
#if 0
/* excluded */
#define EXCLUDED 1
#endif
int a = OBJECT /* next to an expansion */ + NONE();
int b = PAIR(1,
             2);
int c = LOG("%d",
            a, b);
int d = PAIR(1, /* inside a use */ 2);
int spliced = \
    3;
int = probe_main;
