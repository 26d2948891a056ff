/*
 * The caller owns the nodes: list_push only links one in front, and list_sum of an empty list is
 * 0.
 */
#include "list.h"

struct item *list_push(struct item *head, struct item *node, int value)
{
    node->value = value;
    node->next = head;
    return node;
}

int list_sum(const struct item *head)
{
    int sum = 0;
    while (head) {
        sum += head->value;
        head = head->next;
    }
    return sum;
}
