/*
 * Gives statements that do not branch a count of one path and builds their tree nodes. An
 * expression or empty statement first settles the Begin node and pending case labels, then fills
 * its value and lets the pending text out. A label passes its statement's count and flags through.
 * Guarded blocks and handlers keep the parsed statement but set the count to -1, which a loop or
 * switch with such a body takes over.
 */
#include "parsing/stmt_simple.h"

#include "parsing/label.h"
#include "parsing/stmt_build.h"
#include "parsing/stmt_state.h"
#include "parsing/stmt_steps.h"

namespace fen {

namespace {

void one_path(yystype* result) {
    result->paths = 1.0F;
    stmt_flags_clear(result);
}

} // namespace

void stmt_expression(yystype* result, yystype* expression) {
    stmt_decision_done(expression, 0);
    stmt_begin_node();
    stmt_case_entry();
    stmt_seen();
    one_path(result);
    stmt_text_flush_opt();
    result->first_line = expression->first_line;
    result->node = stmt_expression_new(static_cast<Expression*>(expression->node), expression->file, expression->line);
}

// stmt_seen is not called: an empty statement leaves the flag as it was, and after a case label
// stmt_switch_label_end sets it.
void stmt_empty(yystype* result, const yystype* semicolon) {
    stmt_begin_node();
    stmt_case_entry();
    one_path(result);
    result->first_line = semicolon->first_line;
    stmt_text_flush();
    result->node = stmt_expression_new(nullptr, semicolon->file, semicolon->line);
}

// The qualifier, the template and the operand lists end no decision.
void stmt_asm(yystype* result, const yystype* keyword, std::initializer_list<yystype*> parts) {
    for (yystype* part : parts) stmt_trees_release(part);
    one_path(result);
    stmt_text_flush();
    result->node = stmt_expression_new(nullptr, keyword->file, keyword->line);
}

// A case group's probe stands before a label that follows its case labels,
// so that a jump to that label does not count as the switch's.
void stmt_label_begin(yystype* mark) {
    stmt_begin_node();
    stmt_case_entry();
    stmt_mark_start();
    one_path(mark);
    stmt_text_flush();
}

void stmt_label_end(yystype* result, const yystype* label, const yystype* statement) {
    result->paths = statement->paths;
    stmt_flags_copy(result, statement);
    result->first_line = statement->first_line;
    result->node = stmt_label(label->name, static_cast<Instruction*>(statement->node), label->file, label->line);
}

void stmt_guarded(yystype* result, const yystype* statement) {
    stmt_seen();
    *result = *statement;
    // The copy above keeps the node and first line; the flags are cleared as well, so a return at
    // the end of the block is not passed on.
    result->paths = -1.0F;
    stmt_flags_clear(result);
}

void stmt_except_begin(yystype* mark) {
    stmt_begin_node();
    stmt_condition_capture_start(mark);
}

void stmt_except_filter(yystype* mark, const yystype* capture, yystype* filter) {
    stmt_decision(filter, 0);
    mark->name = stmt_condition_capture_take(capture);
    stmt_case_entry();
    // The count from before the handler waits in the mark and stmt_except_end puts it back: with 3
    // paths before and 6 after the handler, it is 3 again.
    mark->paths = stmt_state.path_acc;
    stmt_mark_start();
    stmt_text_flush_opt();
}

void stmt_except_end(yystype* result, const yystype* mark, const yystype* handler) {
    *result = *mark;
    stmt_state.path_acc = mark->paths;
    result->paths = -1.0F;
    result->first_line = handler->first_line;
    stmt_flags_clear(result);
    result->node = handler->node;
}

void stmt_optional_expression(yystype* result) {
    one_path(result);
}

} // namespace fen
