/* As the compiler's intrinsic headers write them: an inline definition that
   the ISO dialects see as an external one, in every source that includes it. */
extern __inline int twice(int x)
{
    return 2 * x;
}
