/* Defines the shared objects and perimeter, with hidden and area kept local to this source. */
typedef unsigned long Size;
struct Point {
    int x;
    int y;
};
typedef struct Point Point;

int Counter;
int Counter;
static int hidden = 3;
extern int shared;
int shared = 4;
int limits[4];

static Size area(const Point *corner, Size scale)
{
    Size result = corner->x * scale;
    return result;
}

Size perimeter(Point a, Point b)
{
    /* With x values 1 and 2 this gives 2 + 4 + 3 = 9. */
    return area(&a, 2) + area(&b, 2) + hidden;
}
