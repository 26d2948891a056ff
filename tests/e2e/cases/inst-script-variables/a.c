/* For a nonzero y, entry returns (y + 1) + 3, that is y + 4. */
static int helper(int x) { return x + 1; }
int entry(int y)
{
    if (y)
        return helper(y) + helper(2);
    return puts("none");
}
