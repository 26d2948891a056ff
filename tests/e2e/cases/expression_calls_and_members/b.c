/* twice is defined before its call, later is never declared here. */
int twice(int x) { return x + x; }
int second(void) { return later(2) + twice(1); }
