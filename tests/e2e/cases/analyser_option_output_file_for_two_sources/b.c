/* The second independent source; it shares no name with the first. */
int b;
