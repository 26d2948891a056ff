/* Adds 1 to x, which must not be INT_MAX already. */
int quoted(int x)
{
    return x + 1;
}
