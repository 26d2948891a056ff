// Switch, case and default. The body of a switch starts with no path; each
// case or default label that follows a statement opens one, a label right
// after another label shares its path. A switch counts the paths of its
// body's cases and those that left it by break, and one more when no
// default label catches the other values.
#pragma once

#include "lexing/yystype.h"

namespace fen {

// SWITCH '(' [begin] condition [body] body
void stmt_switch_begin(yystype* mark);
void stmt_switch_body_begin(yystype* mark, const yystype* switch_token, const yystype* begin, yystype* condition);
void stmt_switch_end(yystype* result, const yystype* switch_token, const yystype* condition, const yystype* mark,
                     const yystype* body);

// CASE [capture] expression ':' [label] statement
void stmt_case_begin(yystype* mark);
void stmt_case_label_read(yystype* mark, const yystype* capture, yystype* expression);
// DEFAULT [label] ':' [after colon] statement
void stmt_default_label_read(yystype* mark);
void stmt_label_colon();
// The labelled statement, for a case (expression given) or the default.
void stmt_switch_label_end(yystype* result, const yystype* label_token, const yystype* expression, const yystype* mark,
                           const yystype* statement);

} // namespace fen
