/* Lies in inc, while main.c names it without a folder. */
int found;
