/* The function shares the file's name, which keeps it unique here. */
int crafted_global_record(int x) { return x + 1; }
