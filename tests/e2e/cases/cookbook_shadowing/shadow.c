#include "shadow.h"
#define TWICE(count) ((count) * 2)

static int count;
int limit = 10;
typedef int size;
enum { RED, GREEN };
void *make(unsigned long bytes);

int first(int limit)
{
    int total = 0;
    {
        int total = TWICE(limit);
        count += total;
    }
    return total;
}

static int second(int n)
{
    int count = n;
    for (int n = 0; n < count; n++)
        count--;
    return count;
}

int third(int value)
{
    int size = value, RED = 1, fine = 2, count = 3;
    return size + RED + fine + count;
}

int fourth(list *list)
{
    return list->length;
}

/* Nothing hidden: a name declared later, a function by an object, an extern
   declaration, a block that ends before the name is declared again. */
int fifth(void)
{
    int later = 1, make = 2;
    extern int verbose;
    { int inner = 3; later += inner; }
    int inner = 4;
    return later + make + verbose + inner;
}
int later;

/* A function is hidden by a pointer to a function; a local is in scope in
   its own initializer. */
int sixth(void)
{
    void *(*make)(unsigned long) = 0;
    int *cells = make ? make(sizeof *cells) : 0;
    return cells != 0;
}
