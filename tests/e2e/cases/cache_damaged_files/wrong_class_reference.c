/* The body refers to nothing but its own parameter. */
int wrong_class_reference(int x) { return x + 1; }
