/* Valid in each C dialect from C89 on; 2 gives 3. */
int older_version(int x) { return x + 1; }
