/* Adds 5 to x, which must not exceed INT_MAX - 5. */
int trigraph(int x)
{
    return x + 5;
}
