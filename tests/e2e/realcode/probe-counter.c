/* Probe hooks that count the hits and print the counts at exit on standard error. */
#include <stdio.h>
#include <stdlib.h>

/* Shared by all hooks and read once, when the program exits. */
static long enters, exits, branches, calls;

static void print_counts(void)
{
    /* Standard error keeps the counts apart from what the program itself prints to standard
       output. */
    fprintf(stderr, "probes: enter %ld exit %ld branch %ld call %ld\n", enters, exits, branches, calls);
}

void zpv_hook_enter(const char *function, int number)
{
    (void)function; (void)number;
    /* Only the first entry sees zero here, so the handler is registered once. A run without any
       entry prints no counts. */
    if (enters++ == 0)
        atexit(print_counts);
}
void zpv_hook_exit(const char *function, int number) { (void)function; (void)number; exits++; }
void zpv_hook_branch(const char *function, int number, int node)
{
    (void)function; (void)number; (void)node;
    branches++;
}
void zpv_hook_call(const char *function, int number, int call, int callee, int index)
{
    (void)function; (void)number; (void)call; (void)callee; (void)index;
    calls++;
}
/* Returns value untouched and counts nothing, so conditions have no place in the printed line. */
int zpv_hook_condition(int decision, int term, int value)
{
    (void)decision; (void)term;
    return value;
}
/* As with conditions, the value passes through and no counter moves. */
int zpv_hook_decision(int decision, const char *function, int number, int line, int context, int conditions, int id,
                      int value)
{
    (void)decision; (void)function; (void)number; (void)line; (void)context; (void)conditions; (void)id;
    return value;
}
