/* Compound literals, the empty one (GNU, C23) beside the ones with elements. */
struct point { int x, y; };
struct point origin = {};
int take(struct point p);

static int use(void)
{
    struct point *p = &(struct point){};
    int n = take((struct point){}) + take((struct point){ 1, 2 });
    int *zeros = (int[4]){};
    return p->x + n + zeros[0] + ((struct tagged { int a; }){}).a;
}
struct point after_literal = { 3 };
int after;
