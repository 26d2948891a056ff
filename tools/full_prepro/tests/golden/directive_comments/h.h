/* The include line for this header carries a trailing comment. */
int h;
