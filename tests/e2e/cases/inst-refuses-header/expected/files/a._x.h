/* Defines LIMIT as a plain integer, so it also works in #if. */
#define LIMIT 3
