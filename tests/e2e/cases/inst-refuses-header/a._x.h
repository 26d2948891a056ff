/* An object-like macro, replaced by 3 wherever LIMIT is used afterwards. */
#define LIMIT 3
