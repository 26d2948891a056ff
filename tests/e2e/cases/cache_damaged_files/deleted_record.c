/* One external function, whose result is one above its argument. */
int deleted_record(int x) { return x + 1; }
