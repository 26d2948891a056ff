/* Functions of different lengths and layouts, such as a return type on a line of its own. */
int short_one(int a)
{
    return a + 1;
}

static int eleven(int a)
{
    int b = a;
    b++;
    b++;
    b++;
    b++;
    b++;
    b++;
    b++;
    return b;
}

int
ten(int a)
{
    int b = a;
    if (b > 1)
        b--;
    while (b > 10)
        b /= 2;
    b++;
    return b;
}

void ends_in_a_declaration(void)
{
    int a = 1;
    a++;
    a++;
    a++;
    a++;
    a++;
    a++;
    /* The last declaration spans two lines; z becomes 7. */
    int z =
        a;
}
