/* Reads objects and calls a function that are only declared here, while hidden is this source's
   own. */
typedef unsigned long Size;
struct Point {
    int x;
    int y;
};
typedef struct Point Point;

extern int Counter;
extern int shared;
static int hidden;
extern int limits[];
Size perimeter(Point a, Point b);

int report(int (*print)(const char *, ...), Size count)
{
    Point corner;
    corner.x = Counter;
    corner.y = shared;
    hidden = limits[0];
    /* Size is unsigned long, which %lu requires. */
    return print("%lu", perimeter(corner, corner) + count);
}
