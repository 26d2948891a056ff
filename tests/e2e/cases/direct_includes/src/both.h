/* src/both.h */
