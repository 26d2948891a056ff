/* One int at the top level, independent of src/b.c. */
int a;
