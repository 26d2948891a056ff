/* Defines one int and nothing that could be called. */
int a;
