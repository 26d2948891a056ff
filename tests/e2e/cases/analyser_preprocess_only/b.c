/* Contains no directive, so preprocessing leaves the declaration as it is. */
int b;
