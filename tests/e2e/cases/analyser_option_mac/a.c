/* No macro is used here, so none can change the result. */
int a;
