// Statements without control flow of their own: expression statements, the
// empty statement, asm statements, named labels, and the dialect's __try,
// __finally and __except, which make no statement of their own and leave
// the count undefined.
#pragma once

#include <initializer_list>

#include "lexing/yystype.h"

namespace fen {

void stmt_expression(yystype* result, yystype* expression);
void stmt_empty(yystype* result, const yystype* semicolon);
void stmt_asm(yystype* result, const yystype* keyword, std::initializer_list<yystype*> parts);

// identificateur ':' [after colon] statement-or-nothing
void stmt_label_begin(yystype* mark);
void stmt_label_end(yystype* result, const yystype* label, const yystype* statement);

// TRY [seen] statement, FINALLY [seen] statement
void stmt_guarded(yystype* result, const yystype* statement);
// EXCEPT '(' [capture] filter [filter] handler
void stmt_except_begin(yystype* mark);
void stmt_except_filter(yystype* mark, const yystype* capture, yystype* filter);
void stmt_except_end(yystype* result, const yystype* mark, const yystype* handler);

// An omitted expression, or one that a statement takes as it is: one path,
// no flags. The empty one has no expression.
void stmt_optional_expression(yystype* result);

} // namespace fen
