/* Recursion of two kinds: even and odd call each other, factorial calls itself, and twice reaches
   both. */
static int odd(int n);

static int even(int n)
{
    return n == 0 ? 1 : odd(n - 1);
}

static int odd(int n)
{
    return n == 0 ? 0 : even(n - 1);
}

int factorial(int n)
{
    int below = n > 1 ? factorial(n - 1) : 1;
    return n * below;
}

int twice(int n)
{
    return factorial(n) + even(n);
}
