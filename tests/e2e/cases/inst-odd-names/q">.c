/* Adds 4 to x, which must not exceed INT_MAX - 4. */
int unnamable(int x)
{
    return x + 4;
}
