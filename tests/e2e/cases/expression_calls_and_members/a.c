/* Calls a declared function, a function pointer and an undeclared name. */
struct node { int value; struct node *next; };
typedef struct node Node;
int twice(int x);
int (*hook)(int);

int first(Node *list)
{
    Node *n = list->next;
    return twice(n->value) + hook(list->value) + later(n->missing);
}
