/* list is both a struct tag and a typedef name. */
typedef struct list { int length; } list;
extern int verbose;
