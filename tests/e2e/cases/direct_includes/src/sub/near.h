/* src/sub/near.h */
