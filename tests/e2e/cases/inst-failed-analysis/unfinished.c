/* The #error between the two functions makes every compilation fail on purpose. */
int before(void) { return 1; }
#error this source is not finished
int after(void) { return 2; }
