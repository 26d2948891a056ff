int printf(const char *format, ...);

typedef int (*handler)(int);
struct point { int x, y; };

/* The type comparison on type names that a pointer cannot follow as written:
   arrays, functions and pointers to them, besides typeof and plain types. */
int main(void)
{
    int four[4];
    handler h = 0;
    printf("%d %d %d %d\n", __builtin_types_compatible_p(__typeof__(four), int[4]),
           __builtin_types_compatible_p(__typeof__(four), int[5]),
           __builtin_types_compatible_p(__typeof__(four), int[]),
           __builtin_types_compatible_p(char[4], int[4]));
    printf("%d %d %d\n", __builtin_types_compatible_p(handler, int (*)(int)),
           __builtin_types_compatible_p(__typeof__(h), long (*)(int)),
           __builtin_types_compatible_p(int (int), __typeof__(*h)));
    printf("%d %d %d\n", __builtin_types_compatible_p(struct point, struct point),
           __builtin_types_compatible_p(struct point *, struct point[]),
           __builtin_types_compatible_p(const int, int));
    return 0;
}
