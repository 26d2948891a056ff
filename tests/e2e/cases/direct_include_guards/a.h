/*
 * The guard is set before b.h is read, which ends the cycle.
 */
#ifndef A_H
#define A_H
#include "b.h"
int a;
#endif
