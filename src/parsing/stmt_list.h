// Statement lists: the running PATH count of a list, the values of empty
// lists, declarations among statements and statements lost to a syntax
// error.
#pragma once

#include "lexing/yystype.h"

namespace fen {

// Before each further element of a list: the running count so far.
void stmt_list_mark(yystype* mark);
// A list and its next element (statement or declaration).
void stmt_list_append(yystype* result, const yystype* list, const yystype* mark, const yystype* element);
// A list followed by a statement lost to a syntax error: its count is
// undefined and it ends as if by a jump.
void stmt_list_error(yystype* result);
// A declaration among statements, an empty list or an omitted statement:
// one path and no statement.
void stmt_no_statement(yystype* result);
// What error recovery made of a statement: an undefined count, no flags.
void stmt_recovered(yystype* result, void* statement);

} // namespace fen
