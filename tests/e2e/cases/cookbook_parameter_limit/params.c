/* Parameter lists from none to six, in definitions and in a mere declaration. In logged the
   ellipsis follows four named ones. */
int four(int a, int b, int c, int d) { return a + b + c + d; }

static int five(int a, int b, int c, int d, int e)
{
    return a + b + c + d + e;
}

int logged(const char *format, int a, int b, int c, ...)
{
    return format != 0 ? a + b + c : 0;
}

int declared(int a, int b, int c, int d, int e, int f);

int none(void) { return five(1, 2, 3, 4, 5); }
