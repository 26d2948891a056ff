/* Needs no header: argument and result are plain ints. */
int cut_in_the_closing_record(int x) { return x + 1; }
