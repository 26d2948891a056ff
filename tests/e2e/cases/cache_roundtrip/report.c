/*
 * Walks lists to their null end and turns a percentage into a word.
 */
#include "list.h"

int list_Count(const struct item *head)
{
    int count = 0;
    while (head) {
        count++;
        head = head->next;
    }
    return count;
}

const char *report_level(int percent)
{
    /* Integer division makes steps of 25: 24 is low, 25 to 74 medium, 75 to 124 high. */
    switch (percent / 25) {
    case 0:
        return "low";
    case 1:
    case 2:
        return "medium";
    case 3:
    case 4:
        return "high";
    }
    return "invalid";
}

/* Positions count from 0, and -1 means no negative value. */
int report_first_negative(const struct item *head)
{
    int position = 0;
    for (; head; head = head->next) {
        if (head->value < 0)
            goto found;
        position++;
    }
    return -1;
found:
    return position;
}
