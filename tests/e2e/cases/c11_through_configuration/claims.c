/* The gnu dialect, like c99, is C99 with extensions. */
#if __STDC_VERSION__ != 199901L
#error "not C99"
#endif
int claims_c99;
