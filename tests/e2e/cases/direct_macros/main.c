/* Macros from -D and the definitions file are expanded in code; the
   probes show what the parser saw. */
DECL_TYPE from_option;
int array[SIZE_FROM_DEF];
int call = TWICE(1, 2);
int arity = TWICE(1);
int name_only = TWICE;
int line = __LINE__;
const char *file = __FILE__;
int self = SELF;
void f(void) { BODY }
WRAP(int) not_substituted;
