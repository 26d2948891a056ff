/*
 * Declarations with attributes in various positions, and api, which returns the size of an int.
 */
#include <stddef.h>
#include <stdlib.h>

/* Packing lowers the alignment to 1; the size stays that of int. */
union __attribute__((packed)) word { int whole; char part[4]; };
/* The alignment also rounds the size up to 8. */
struct __attribute__((aligned(8))) cell { int value; };
struct header { int size; } __attribute__((packed));
static __attribute__((unused)) int spare;
long long wide __attribute__((aligned(__alignof__(long long))));
/* Sixteen bytes hold four 4-byte ints. */
typedef int four __attribute__((vector_size(16)));
__attribute__((visibility("default"))) int api(void);
extern int say(const char *format, ...) __attribute__((format(printf, 1, 2)));
void stop(void) __attribute__((noreturn));

int api(void)
{
    return (int)sizeof(int __attribute__((aligned(4))));
}
