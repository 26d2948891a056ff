/* sys1/order.h */
