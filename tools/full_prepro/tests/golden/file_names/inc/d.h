/* main.c names this header in angle brackets, without its folder. */
int d;
