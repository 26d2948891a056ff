/* Both array length and divisor in a.c, so it cannot be zero. */
#define SIZE 8
