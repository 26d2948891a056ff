/* The forms as C library headers write them, read in the gnu dialect. */
struct request;
int lookup_all(int mode, struct request *list[restrict], int count);
int match(const char *restrict text, unsigned count, int found[restrict], int flags);
int start(int *restrict id, char *const args[restrict], char *const env[restrict]);
int g_static_const(int a[static const 5]);
int g_star(int n, int a[*]);
