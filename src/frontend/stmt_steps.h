// Steps that many statement actions share: numbering the function's Begin
// node, closing a group of case labels, marking where the next statement
// starts, the nesting level, the statement-seen flag, the captures of a
// condition's text and the flags of a statement value.
#pragma once

#include "frontend/yystype.h"

namespace fen {

// The Begin node, numbered before the first statement of a function body.
void stmt_begin_node();
// The first statement after one or more case or default labels.
void stmt_case_entry();
// The lexer takes the line of the next token as the statement-start line.
void stmt_mark_start();
int32_t stmt_start_line();
void stmt_nesting_enter();
void stmt_nesting_leave();
void stmt_seen();

// At a condition's start: both captures when it starts in source text, the
// expanded one alone inside macro text (mark->saved_typedef_state := 1).
void stmt_condition_capture_start(yystype* mark);
// The condition's text as the capture started at mark gives it; it lives as
// long as the file's token texts.
char* stmt_condition_capture_take(const yystype* mark);

// A parenthesised condition ends at its closing parenthesis.
void stmt_condition_close(yystype* result, const yystype* parenthesis);

// ends_in_return, ends_in_jump and case_path.
void stmt_flags_clear(yystype* value);
void stmt_flags_copy(yystype* value, const yystype* from);

} // namespace fen
