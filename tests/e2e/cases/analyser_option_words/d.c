/* Defines d and relies on none of the other sources. */
int d;
