/* Holds one function from int to int, needing no header. */
int pick(int a)
{
    return a : 2;
}
