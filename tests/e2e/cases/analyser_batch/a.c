/* One global int without initializer, so it starts at zero. */
int a;
