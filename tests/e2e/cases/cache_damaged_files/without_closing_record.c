/* One parameter, one return and no local variable. */
int without_closing_record(int x) { return x + 1; }
