/* For a of 1, b reaches 7; the loop's two ends then meet at 4. */
int g(int v) { return v + 1; }

int f(int a)
{
    int b = g(a);
    b = g(b);
    {
        int c = g(b);
        b += c;
    }
    for (int i = g(0); i < b; i++)
        b--;
    return b;
}

int h = 3;
int later = 4 + 1;
