/* A lone int definition that uses no macro. */
int a;
