/* The first of five sources, each with an int of its own. */
int a;
