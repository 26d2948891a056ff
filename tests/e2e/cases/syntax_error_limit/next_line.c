/* Without an initializer, this file-scope variable starts at zero. */
int on_the_next_line;
