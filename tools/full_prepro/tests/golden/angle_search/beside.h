/* Lies beside main.c, which names it in both include forms. */
int beside;
