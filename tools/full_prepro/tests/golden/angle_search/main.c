/*
 * Names beside.h in both forms, which follow different search rules.
 */
#include <beside.h>
#include <found.h>
#include "beside.h"
int end;
