/* Adds 2 to x, which must not exceed INT_MAX - 2. */
int backslashed(int x)
{
    return x + 2;
}
