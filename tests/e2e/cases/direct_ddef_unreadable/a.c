/* One plain int, with no macro and no include. */
int a;
