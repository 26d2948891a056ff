# 1 "main.c"
/*@FEN #D0000 LIMIT 10*/
int a = 10;
