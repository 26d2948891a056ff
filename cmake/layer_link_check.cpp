// The main of a layer's link check: the program is never run, only linked.
int main() { return 0; }
