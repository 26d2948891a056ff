// While, do-while and for. A loop counts its body's paths, one path that
// skips or leaves the body, and the paths that left the body by break or
// continue; its body runs with its own running count and its own break and
// return counts. The mid-rule values that enter the loop and save the
// counts keep the mark of their stack entries in text_base_len.
#pragma once

#include "lexing/yystype.h"

namespace fen {

// WHILE [begin] '(' [capture] condition [condition] body
void stmt_while_begin(yystype* mark);
void stmt_condition_begin(yystype* mark);
void stmt_while_condition(yystype* mark, const yystype* while_token, const yystype* capture, yystype* condition);
void stmt_while_end(yystype* result, const yystype* while_token, const yystype* begin, const yystype* condition,
                    const yystype* mark, const yystype* body);

// DO [begin] body [after body] WHILE '(' [capture] condition [condition] ';'
void stmt_do_begin(yystype* mark, const yystype* do_token);
void stmt_do_condition_begin(yystype* mark, const yystype* while_token);
void stmt_do_condition(yystype* mark, const yystype* while_token, const yystype* capture, yystype* condition);
void stmt_do_end(yystype* result, const yystype* do_token, const yystype* begin, const yystype* body,
                 const yystype* condition, const yystype* mark, const yystype* semicolon);

// FOR [begin] '(' clause [clause end] condition ';' [condition] increment ')' [body] body
void stmt_for_begin(yystype* mark, const yystype* for_token);
void stmt_for_clause_end(yystype* mark, yystype* clause);
void stmt_for_condition(yystype* mark, const yystype* begin, const yystype* capture, yystype* condition);
void stmt_for_body_begin(yystype* mark, const yystype* for_token, yystype* increment);
void stmt_for_end(yystype* result, const yystype* for_token, const yystype* begin, const yystype* clause,
                  const yystype* condition, const yystype* condition_mark, const yystype* increment,
                  const yystype* mark, const yystype* body);

} // namespace fen
