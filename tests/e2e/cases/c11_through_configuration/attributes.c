/* Attributes go also where a source undoes what the C library does to them. */
#include <stdio.h>
#undef __attribute__

struct __attribute__((packed)) record { char kind; int size; };
static int spare __attribute__((unused));
void stop(void) __attribute__((noreturn));
int report(const char *format, ...) __attribute__((format(printf, 1, 2)));
