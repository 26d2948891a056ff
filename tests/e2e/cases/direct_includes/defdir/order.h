/* defdir/order.h */
