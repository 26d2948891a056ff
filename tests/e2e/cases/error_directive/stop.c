/* The first #error is live; the one under #if 0 is skipped. */
int before;
#error "stop here"
#if 0
#error "not compiled"
#endif
int = after;
