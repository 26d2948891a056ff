/* Depends on no header and no macro; fd returns 4. */
int fd(void) { return 4; }
