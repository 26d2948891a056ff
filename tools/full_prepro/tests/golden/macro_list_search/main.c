/* Two macros meet in one expression, so differing treatment would show. */
#define FOUND 1
#define OTHER 2
int a = FOUND + OTHER;
