/* Gives the __FILE__ spelling of a header included directly by main.c. */
const char *named = __FILE__;
