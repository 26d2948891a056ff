/* A single int definition makes up the whole source. */
int a;
