/* Included after main.c was renamed by #line, yet has its own name. */
const char *h = __FILE__;
#warning w
