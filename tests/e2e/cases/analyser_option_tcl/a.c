/* One int definition, valid without any declaration before it. */
int a;
