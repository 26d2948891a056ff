/* sys2/deflast.h */
