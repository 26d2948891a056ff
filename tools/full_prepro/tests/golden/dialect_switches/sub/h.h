/* main.c names this header with a backslash as folder separator. */
int in_sub;
