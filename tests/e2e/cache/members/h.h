/* One struct has a tag, the other only its typedef name. */
struct S { int m; }; extern struct S gs;
typedef struct { int n; } T; extern T gt;
