/* In C this is a tentative definition that ends up zero. */
int b;
