/* main */
#include "local.h"
#include "both.h"
#include <both.h>
#include <order.h>
#include <deflast.h>
#include <defonly.h>
#include "sub/nested.h"
/* The only declaration here; it follows all seven includes. */
int main_end;
