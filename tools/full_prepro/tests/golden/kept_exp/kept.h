/*
 * Included twice through HDR; the guard leaves one declaration.
 */
#ifndef KEPT_H
#define KEPT_H
int from_kept_header;
#endif
