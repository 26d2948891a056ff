/* The smallest useful source, one tentative definition of an int. */
int a;
