/* One int in plain C that every dialect accepts. */
int a;
