/* Puts the C11 alignment, assertion, thread and atomic keywords in a struct, at file scope and in
   a block. */
struct cell {
    _Alignas(8) int value;
    _Static_assert(sizeof(int) >= 2, "int holds (at least) 16 bits");
    char tag;
};
_Static_assert(sizeof(struct cell) >= 2 * sizeof(char), "a cell holds its tag");
_Alignas(16) static char pool[64];
_Alignas(double) int like_double;
_Thread_local int per_thread;
static _Thread_local int per_thread_static = 1;
static _Atomic int spinlock;

int alignment(void)
{
    _Static_assert(1, "inside a block");
    /* The aligned member gives the whole struct an alignment of 8, so the first call returns 8 + 0
       + 1 + 0 = 9. */
    _Alignas(4) int local = (int)_Alignof(struct cell);
    return local + pool[0] + per_thread_static + *(_Atomic int *)&spinlock;
}
