/* defdir/deflast.h */
