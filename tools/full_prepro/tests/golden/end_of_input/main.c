/* Ends with a macro use, so expansion meets the end of input. */
#define ONE 1
int a;


int b = ONE
