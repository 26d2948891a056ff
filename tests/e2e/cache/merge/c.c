int f(int again)
{
    int twice = again * 2;
    return twice;
}
