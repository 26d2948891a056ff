/*
 * Includes a.h in return; each guard stops the second entry.
 */
#ifndef B_H
#define B_H
#include "a.h"
int b;
#endif
