/* Gives the __FILE__ spelling of a header beside main.c. */
const char *h = __FILE__;
