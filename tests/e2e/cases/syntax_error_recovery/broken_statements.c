/* Statement-level errors inside function bodies. */
int loops(int n)
{
    foo_t x = { 1 };
    int before = n;
    FOREACH(i, n) {
        before++;
    }
    if (n) x y;
    int kept = before;
    return kept;
}
int closes(int n)
{
    n = = 1
}
/* Needs the names of both functions above to stay declared, whatever becomes of their bodies. */
int last(void) { return loops(1) + closes(2); }
