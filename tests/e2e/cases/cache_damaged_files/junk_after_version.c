/* Adds one to x and keeps no state between calls. */
int junk_after_version(int x) { return x + 1; }
