/* Defines b alone and refers to nothing in a.c. */
int b;
