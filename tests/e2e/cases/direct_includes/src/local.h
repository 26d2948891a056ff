/* src/local.h */
