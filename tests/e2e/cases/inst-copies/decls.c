/* LIMIT sizes table, whose four initializers fill it; origin is only declared. */
#define LIMIT 4
typedef struct pair { int x, y; } pair;
static const int table[LIMIT] = {1, 2, 3, 4};
extern pair origin;
