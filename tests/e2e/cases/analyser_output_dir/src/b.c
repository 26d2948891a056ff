/* One int in a subfolder, independent of a.c. */
int b;
