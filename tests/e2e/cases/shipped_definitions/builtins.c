/*
 * Sums variadic ints and keeps a per-thread count of the calls.
 */
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

struct pair { int key; char name[8]; };

static __thread int calls;

int total(int count, ...)
{
    va_list ap;
    int sum = 0;
    va_start(ap, count);
    while (count-- > 0)
        sum += va_arg(ap, int);
    va_end(ap);
    ++calls;
    /* name[2] lies at offset 4 + 2, so total(2, 5, 7) returns 12 + 6 = 18. */
    return sum + (int)offsetof(struct pair, name[2]);
}

void pause_here(void)
{
    __asm__ volatile ("nop");
    /* Emits no instruction, but stops the compiler from moving memory accesses across it. */
    __asm__ __volatile__ ("" : : : "memory");
}
