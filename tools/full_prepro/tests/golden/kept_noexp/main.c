/* Uses macros in text, beside __LINE__, and in a condition. */
#define ONLY 1
#define OTHER(x) (x)
int a = OTHER(ONLY);
int b = ONLY + __LINE__;
#if OTHER(1)
int other_expands_in_if;
#endif
