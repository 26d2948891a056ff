/* Adds 6 to x, which must not exceed INT_MAX - 6. */
int carriage(int x)
{
    return x + 6;
}
