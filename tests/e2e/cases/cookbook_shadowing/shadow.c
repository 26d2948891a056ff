#define TWICE(count) ((count) * 2)

static int count;
int limit = 10;
typedef int size;
enum { RED, GREEN };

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
