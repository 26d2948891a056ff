/* As the compiler's intrinsic headers write them: an inline definition, which
   every source that includes it has a copy of. */
extern __inline int twice(int x)
{
    return 2 * x;
}

/* A plain definition, read again by each source. */
int thrice(int x)
{
    return 3 * x;
}
