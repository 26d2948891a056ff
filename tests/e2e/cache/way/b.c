/* CV is not defined in this source and must come from outside. */
int fb(void) { return CV; }
