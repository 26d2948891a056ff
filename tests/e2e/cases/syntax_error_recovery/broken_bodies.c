/* Errors inside braces: a member, a statement, a stray brace. */
struct pair {
    int first;
    foo_t broken;
    int second;
} pair;
}
int after_stray;
