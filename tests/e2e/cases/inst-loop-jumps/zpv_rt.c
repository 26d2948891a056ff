/* Test runtime of the probe hooks: one line per probe hit on standard output. */
#include <stdio.h>

/* Each of the printing hooks starts its line with its own kind of event, so the output shows their
   order. */
void zpv_hook_enter(const char *function, int number) { printf("enter %s %d\n", function, number); }
void zpv_hook_exit(const char *function, int number) { printf("exit %s %d\n", function, number); }
void zpv_hook_branch(const char *function, int number, int node) { printf("branch %s %d %d\n", function, number, node); }
void zpv_hook_call(const char *function, int number, int call, int callee, int index)
{
    printf("call %s %d %d %d %d\n", function, number, call, callee, index);
}
/* Hands value back unchanged, so an expression passed through the hook keeps its result; nothing
   is printed. */
int zpv_hook_condition(int decision, int term, int value)
{
    (void)decision;
    (void)term;
    return value;
}
/* Likewise returns value as it came and ignores the other seven arguments. */
int zpv_hook_decision(int decision, const char *function, int number, int line, int context, int conditions, int id,
                      int value)
{
    (void)decision; (void)function; (void)number; (void)line; (void)context; (void)conditions; (void)id;
    return value;
}
