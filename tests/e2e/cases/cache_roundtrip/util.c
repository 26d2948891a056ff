/* Gives a part as a whole percentage, held between 0 and 100. */
static int clamp(int value, int low, int high)
{
    if (value < low)
        return low;
    return value > high ? high : value;
}

int util_percent(int part, int whole)
{
    if (whole == 0)
        return 0;
    /* Multiplying first keeps the fraction: 1 of 3 gives 33. */
    return clamp(part * 100 / whole, 0, 100);
}
