struct S { int m; }; extern struct S gs;
