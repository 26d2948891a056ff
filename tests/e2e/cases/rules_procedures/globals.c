/* Both start at zero; counter has external linkage, hidden internal. */
int counter;
static int hidden;
