/* One int with external linkage and no initializer. */
int a;
