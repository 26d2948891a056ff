/* N is 3, so the array has three elements. */
#define N 3
int a[N];
