/* One zeroed int, which gives the object file a single symbol. */
int a;
