/* Drives an instrumented SQLite: a table filled, sorted and formatted by SQL and by the
   library's printf, so that its varargs paths run. */
#include <stdio.h>
#include "sqlite3.h"

static int print_row(void *unused, int count, char **values, char **names)
{
    int i;
    (void)unused;
    for (i = 0; i < count; i++)
        printf("%s=%s ", names[i], values[i] ? values[i] : "NULL");
    printf("\n");
    return 0;
}

int main(void)
{
    sqlite3 *db;
    char *error = 0;
    char *text;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        return 1;
    if (sqlite3_exec(db,
                     "CREATE TABLE t(a INTEGER, b TEXT);"
                     "INSERT INTO t VALUES(1,'one'),(2,'two'),(3,NULL);"
                     "SELECT a, b, printf('%05d|%s', a, b) AS f FROM t ORDER BY a DESC;",
                     print_row, 0, &error) != SQLITE_OK) {
        printf("error: %s\n", error);
        return 1;
    }
    text = sqlite3_mprintf("%d %s %.2f %lld", 42, "x", 2.5, (sqlite3_int64)1 << 40);
    printf("%s\n", text);
    sqlite3_free(text);
    sqlite3_close(db);
    return 0;
}
