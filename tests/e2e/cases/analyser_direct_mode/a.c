/*
 * get wraps the index by SIZE, so 9 reads element 1.
 */
#include "size.h"

int table[SIZE];

int get(int i) { return table[i % SIZE] + OFFSET; }
