/* One function with no callees; 0 gives 1. */
int cut_at_line_end(int x) { return x + 1; }
