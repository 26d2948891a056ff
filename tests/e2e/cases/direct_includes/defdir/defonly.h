/* defdir/defonly.h */
