// Steps that many statement actions share: numbering the function's Begin
// node, closing a group of case labels, marking where the next statement
// starts, the nesting level, the statement-seen flag, the captures of a
// condition's text, the flags of a statement value, and the writing of the
// instrumented text.
#pragma once

#include "lexing/yystype.h"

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

// The decision block on a condition, with the node of its statement; the
// done form also releases the condition's trees and ends the decision.
void stmt_decision(yystype* condition, int32_t context);
void stmt_decision_done(yystype* condition, int32_t context);
// A value whose trees no decision reads.
void stmt_trees_release(yystype* value);

// Instrumenting inside a function that has a record.
bool stmt_probing();
// The pending instrumented text, written out; the optional form writes only
// what a decision probe did not take.
void stmt_text_flush();
void stmt_text_flush_opt();

// ends_in_return, ends_in_jump and case_path.
void stmt_flags_clear(yystype* value);
void stmt_flags_copy(yystype* value, const yystype* from);

} // namespace fen
