/*
 * Gives each including source one lib_value definition, however often it's included there.
 */
#pragma once
/* lib.h */
int lib_value;
int = probe_lib;
