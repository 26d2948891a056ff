/* Defines c, again a single int that starts at zero. */
int c;
