/* sys2/order.h */
