/* One function scans an array, the other sorts a number into -1, 0, 1 or 2; neither keeps state
   between calls. */
int sum(const int *items, int n)
{
    int total = 0;
    int i;
    for (i = 0; i < n; i++) {
        if (items[i] < 0)
            continue;
        if (total = items[i])
            break;
        total += items[i];
    }
    return total;
}

int classify(int value)
{
    switch (value) {
    case 0:
        return 0;
    case 1:
    case 2:
        return 1;
    }
    while (value > 10)
        value /= 2;
    /* The body runs before the first test: 23 is halved to 11 and 5, becomes 4 here and yields 2. */
    do {
        value--;
    } while (value > 5);
    if (value < 0)
        goto negative;
    switch (value) {
    default:
        break;
    }
    return 2;
negative:
    return -1;
}
