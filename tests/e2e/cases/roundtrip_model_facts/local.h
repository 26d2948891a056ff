#ifndef LOCAL_H
#define LOCAL_H
/* local.h */
#define LOCAL(x) (x)
#endif
