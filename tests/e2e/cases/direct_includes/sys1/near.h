/* sys1/near.h */
