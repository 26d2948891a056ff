/* A single definition, with nothing that takes time to translate. */
int a;
