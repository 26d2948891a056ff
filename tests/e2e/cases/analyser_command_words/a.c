/*
 * Without FROM_DEFS defined from outside, the #error stops the translation.
 */
#ifndef FROM_DEFS
#error the definitions file was not read
#endif
int ok;
