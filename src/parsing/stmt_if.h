// If and else: IF '(' [begin] condition [condition] then-branch, then
// optionally ELSE [else] else-branch. An if without else counts one path
// more than its branch; with an else, the paths of both branches.
#pragma once

#include "lexing/yystype.h"

namespace fen {

void stmt_if_begin(yystype* mark);
// Keeps the condition's text and the running count before the if.
void stmt_if_condition(yystype* mark, const yystype* if_token, const yystype* begin, yystype* condition);
// The if without its else so far.
void stmt_if_then(yystype* result, const yystype* if_token, const yystype* condition, const yystype* mark,
                  const yystype* then_branch);
void stmt_else_begin(yystype* mark, const yystype* if_part, const yystype* else_token);
void stmt_if_else_end(yystype* result, const yystype* if_part, const yystype* mark, const yystype* else_branch);
// result starts as the if without else.
void stmt_if_end(yystype* result);

} // namespace fen
