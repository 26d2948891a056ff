/* Reached through s.h, which names it without the sub folder. */
const char *t = __FILE__;
#warning in t
