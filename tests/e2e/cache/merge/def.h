/* struct inner is left incomplete, so outer holds only a pointer. */
int from_header(int index) { return index + 1; }
extern int *shared_count;
extern int later(int);
struct inner;
struct outer { struct inner *in; };
extern struct outer shared_outer;
