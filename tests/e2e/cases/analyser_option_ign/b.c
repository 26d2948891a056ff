/* One external int under its own name, b. */
int b;
