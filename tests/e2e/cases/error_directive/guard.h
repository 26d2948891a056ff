#ifdef ONLY_C89
#error this configuration: C89 only
#endif
