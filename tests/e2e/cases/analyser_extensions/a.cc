// In C++ this is a full definition, not a tentative one.
int a;
