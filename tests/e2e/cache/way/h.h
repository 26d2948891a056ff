/* Gives its includers the value 1 and a function prototype. */
#define K 1
int shared(int);
