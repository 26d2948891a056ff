/* sys1/both.h */
