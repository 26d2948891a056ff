/*
 * The guard lets the body through once per source; N is 2.
 */
#ifndef A_H
#define A_H
#define N 2
#endif
