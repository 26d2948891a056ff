/* Defines e, the last of the five separate ints. */
int e;
