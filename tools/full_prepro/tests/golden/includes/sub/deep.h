/* Second include level: main.c brings in local.h, which brings in this. */
int deep;
