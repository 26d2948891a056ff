/* Adds 3 to x, which must not exceed INT_MAX - 3. */
int angled(int x)
{
    return x + 3;
}
