/*
 * Nodes are linked through next, and a null pointer ends the list.
 */
#ifndef LIST_H
#define LIST_H

struct item {
    int value;
    struct item *next;
};

struct item *list_push(struct item *head, struct item *node, int value);
int list_sum(const struct item *head);

#endif
