/* SELF is not defined in this source and must come from outside. */
int self[SELF];
int after;
int = probe;
