/*
 * With four items the values 0 to 3 add up to 6, which is not above 50, so main returns 0.
 */
#include "list.h"

#ifndef MAX_ITEMS
#define MAX_ITEMS 4
#endif

int util_percent(int part, int whole);

int main(void)
{
    struct item nodes[MAX_ITEMS];
    struct item *head = 0;
    int i;

    for (i = 0; i < MAX_ITEMS; i++)
        head = list_push(head, &nodes[i], i);
    return util_percent(list_sum(head), 100) > 50;
}
