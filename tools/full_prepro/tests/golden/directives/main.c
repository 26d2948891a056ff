/* Mixes skipped groups and many directive kinds with declarations that mark positions in the
   output. */
int first;
#if 0
int excluded1;
int excluded2;
#else
int included;
#endif
#ifdef NOT_DEFINED
a
b
c
d
e
f
g
h
i
#endif
#pragma pack(push, 1)
  #  pragma weak first
#ident "version 1"
#assert machine(x86)
#
#warning keep an eye on this
int near_end;
#line 100 "renamed.c"
int renamed;
