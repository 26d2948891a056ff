/* Without an initializer, this file-scope variable starts at zero. */
int three;
