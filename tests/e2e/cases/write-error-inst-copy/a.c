/* Twelve functions of one shape: each passes a to g when a exceeds the number in the function's
   name and returns 0 otherwise. So f3(3) is 0 and f3(4) is g(4). */
int g(int);
int f0(int a) { if (a > 0) return g(a); return 0; }
int f1(int a) { if (a > 1) return g(a); return 0; }
int f2(int a) { if (a > 2) return g(a); return 0; }
int f3(int a) { if (a > 3) return g(a); return 0; }
int f4(int a) { if (a > 4) return g(a); return 0; }
int f5(int a) { if (a > 5) return g(a); return 0; }
int f6(int a) { if (a > 6) return g(a); return 0; }
int f7(int a) { if (a > 7) return g(a); return 0; }
int f8(int a) { if (a > 8) return g(a); return 0; }
int f9(int a) { if (a > 9) return g(a); return 0; }
int f10(int a) { if (a > 10) return g(a); return 0; }
int f11(int a) { if (a > 11) return g(a); return 0; }
