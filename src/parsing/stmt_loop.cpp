/*
 * Takes a loop through its parse in steps: begin, condition, body start and end, which hand values
 * on through their marks. The begin step puts the loop on the context stack, body_enter sets the
 * running, break and return counts aside, and the end step multiplies the loop's paths back in and
 * builds the statement. Both stacks are undone by mark, so a mark filled early must reach the end
 * step unchanged. On the way the loop's nodes are numbered and, when instrumenting, its probes are
 * written.
 */
#include "parsing/stmt_loop.h"

#include "instrument/instgen.h"
#include "metrics/control_counters.h"
#include "metrics/control_numbering.h"
#include "metrics/metrics.h"
#include "parsing/scope.h"
#include "parsing/stmt_block.h"
#include "parsing/stmt_build.h"
#include "parsing/stmt_state.h"
#include "parsing/stmt_steps.h"

namespace fen {

namespace {

// The steps that begin every loop, before its kind is entered.
void loop_begin() {
    // The Begin node and a pending group of case labels are settled here, before the loop's own
    // node is numbered.
    stmt_begin_node();
    function_metrics.VG += 1;
    stmt_case_entry();
}

void loop_enter(yystype* mark) {
    mark->text_base_len = stmt_mark_new();
    mark->saved_context = stmt_state.loop_context;
    stmt_loop_enter(mark->text_base_len, LOOP_CONTEXT_LOOP);
}

// The body gets a running count of its own and break and return counts of
// its own. A do loop enters and saves in one mid-rule, under one mark.
void body_enter(yystype* mark) {
    // The number of paths into the loop waits in the mark while the body counts from 1; body_leave
    // multiplies the two.
    mark->paths = stmt_state.path_acc;
    stmt_state.path_acc = 1.0F;
    // 0 means no mark yet: a while or for loop gets a second mark here, apart from the one
    // loop_enter made, while a do loop goes on with the one it has.
    if (mark->text_base_len == 0) mark->text_base_len = stmt_mark_new();
    stmt_paths_save(mark->text_base_len);
    stmt_seen();
}

// The loop's count must be worked out before stmt_paths_restore, which puts the outer path_brk
// back. With 2 body paths, 1 break and 3 paths into the loop, the result is 2 + 1 + 1 = 4 and the
// running count becomes 3 * 4 = 12.
void body_leave(yystype* result, const yystype* mark, const yystype* body) {
    // A set case_path means that labels of an enclosing switch lie in the body, so control can
    // enter in the middle of the loop and the count is given up as -1.
    if (body->case_path != 0 || body->paths == -1.0F)
        result->paths = -1.0F;
    else
        result->paths = body->paths + 1.0F + stmt_state.path_brk;
    stmt_state.path_acc = mark->paths * result->paths;
    stmt_paths_restore(mark->text_base_len, mark->paths);
}

void probe_loop_exit(int32_t node, const yystype* begin) {
    if (stmt_probing()) {
        instgen_close_brace();
        instgen_loop_exit_probe(node, begin->text_base_len);
    }
}

// begin entered the loop, mark saved the counts around its body.
void loop_exit(yystype* result, const yystype* begin, const yystype* mark, const yystype* body) {
    body_leave(result, mark, body);
    stmt_loop_leave(begin->text_base_len);
    stmt_nesting_leave();
}

// stmt_seen lets a case label after the loop open a path. ends_in_jump is cleared because a break
// or continue at the body's end stays within this loop; case_path is passed on so that a loop
// around this one gives up its count too.
void loop_value(yystype* result, const yystype* body, int32_t first_line, int32_t ends_in_return, void* statement) {
    stmt_seen();
    result->first_line = first_line;
    result->ends_in_return = ends_in_return;
    result->ends_in_jump = 0;
    result->case_path = body->case_path;
    result->node = statement;
}

// The condition of a while or do loop: its captured text names the loop's
// node, numbered at the line given, and its decision is taken; 0 outside a
// function body.
int32_t condition_node(yystype* mark, const yystype* capture, yystype* condition, CtlKind kind, int32_t line,
                       void (*decide)(yystype*, int32_t)) {
    // The capture is taken even outside a function body, so that it does not run on into later
    // text.
    mark->name = stmt_condition_capture_take(capture);
    if (!in_function_body) return 0;
    const int32_t node = ctl_line(kind, mark->name, line);
    decide(condition, node);
    return node;
}

Expression* expression_of(const yystype* value) {
    return static_cast<Expression*>(value->node);
}

Instruction* statement_of(const yystype* value) {
    return static_cast<Instruction*>(value->node);
}

} // namespace

void stmt_while_begin(yystype* mark) {
    loop_begin();
    loop_enter(mark);
    mark->first_line = stmt_start_line();
    stmt_nesting_enter();
    if (stmt_probing()) instgen_declare_brk();
}

void stmt_condition_begin(yystype* mark) {
    stmt_condition_capture_start(mark);
    // The number current before the loop's own node exists is the context while the condition is
    // read; stmt_while_condition sets it back to 0.
    inst.decision_context = ctl_current_number();
}

void stmt_while_condition(yystype* mark, const yystype* while_token, const yystype* capture, yystype* condition) {
    if (in_function_body) ctr_increment_if(CTR_WHILE, while_token->from_file_text);
    const int32_t node = condition_node(mark, capture, condition, CtlKind::While, stmt_start_line(), stmt_decision);
    stmt_mark_start();
    stmt_text_flush_opt();
    if (stmt_probing()) instgen_loop_probe(node);
    body_enter(mark);
    inst.decision_context = 0;
}

void stmt_while_end(yystype* result, const yystype* while_token, const yystype* begin, const yystype* condition,
                    const yystype* mark, const yystype* body) {
    const int32_t node = in_function_body ? ctl_line(CtlKind::EndWhile, mark->name, body->first_line) : 0;
    loop_exit(result, begin, mark, body);
    probe_loop_exit(node, begin);
    // The 0 is for ends_in_return: the condition can fail at once, so a return at the body's end
    // does not end the loop in one.
    loop_value(result, body, body->first_line, 0,
               stmt_while_new(expression_of(condition), statement_of(body), while_token->file, while_token->line));
}

void stmt_do_begin(yystype* mark, const yystype* do_token) {
    loop_begin();
    if (in_function_body) ctr_increment_if(CTR_DOWHILE, do_token->from_file_text);
    loop_enter(mark);
    stmt_nesting_enter();
    stmt_mark_start();
    body_enter(mark);
    if (stmt_probing()) instgen_do_head(inst_text, do_token->text_begin);
}

// The tail stands before the condition, after what was read before the while.
void stmt_do_condition_begin(yystype* mark, const yystype* while_token) {
    stmt_condition_capture_start(mark);
    if (stmt_probing())
        instgen_do_tail(inst_text, while_token->text_begin);
    else if (instrumenting)
        instgen_clear_text(inst_text);
    inst.decision_context = ctl_current_number();
}

// The End-Repeat node is numbered right after the Repeat node.
void stmt_do_condition(yystype* mark, const yystype* while_token, const yystype* capture, yystype* condition) {
    const int32_t node =
        condition_node(mark, capture, condition, CtlKind::Repeat, while_token->first_line, stmt_decision_done);
    if (instrumenting) {
        instgen_drop_closer();
        // The loop is still on the context stack here, so stmt_loop_mark finds its mark without
        // the begin value being passed in.
        if (inst.function != nullptr) instgen_do_cond_probe(inst_text, node, node + 1, stmt_loop_mark());
    }
    inst.decision_context = 0;
}

void stmt_do_end(yystype* result, const yystype* do_token, const yystype* begin, const yystype* body,
                 const yystype* condition, const yystype* mark, const yystype* semicolon) {
    stmt_case_entry();
    if (in_function_body) ctl_line(CtlKind::EndRepeat, mark->name, semicolon->first_line);
    // begin stands in both places, since stmt_do_begin entered the loop and saved the counts under
    // one mark.
    loop_exit(result, begin, begin, body);
    if (instrumenting) instgen_clear_text(inst_text);
    // The body runs at least once, so a return at its end carries over to the loop, unless the
    // body is also flagged as ending in a jump.
    loop_value(result, body, semicolon->first_line, body->ends_in_return != 0 && body->ends_in_jump == 0,
               stmt_do_new(expression_of(condition), statement_of(body), do_token->file, do_token->line));
}

void stmt_for_begin(yystype* mark, const yystype* for_token) {
    loop_begin();
    mark->first_line = stmt_start_line();
    loop_enter(mark);
    stmt_nesting_enter();
    if (stmt_probing()) instgen_declare_brk();
    mark->node = block_scope_begin(for_token->file, for_token->line);
}

void stmt_for_clause_end(yystype* mark, yystype* clause) {
    stmt_decision_done(clause, 0);
    stmt_condition_capture_start(mark);
    stmt_text_flush_opt();
    inst.decision_context = ctl_current_number();
}

void stmt_for_condition(yystype* mark, const yystype* begin, const yystype* capture, yystype* condition) {
    mark->name = stmt_condition_capture_take(capture);
    if (in_function_body) {
        // for_node carries the number to stmt_for_body_begin, which reads it before a for loop in
        // the body overwrites it. The line is the one stored when the loop began, since the
        // condition may stand on a later one.
        stmt_state.for_node = ctl_line(CtlKind::ForLoop, mark->name, begin->first_line);
        stmt_decision_done(condition, stmt_state.for_node);
    }
    stmt_text_flush_opt();
    inst.decision_context = 0;
}

void stmt_for_body_begin(yystype* mark, const yystype* for_token, yystype* increment) {
    stmt_mark_start();
    if (in_function_body) {
        ctr_increment_if(CTR_FOR, for_token->from_file_text);
        stmt_decision(increment, 0);
    }
    stmt_text_flush_opt();
    if (stmt_probing()) instgen_loop_probe(stmt_state.for_node);
    body_enter(mark);
}

// The for statement's own scope is closed after the statement is made, so
// that it can be kept with it.
void stmt_for_end(yystype* result, const yystype* for_token, const yystype* begin, const yystype* clause,
                  const yystype* condition, const yystype* condition_mark, const yystype* increment,
                  const yystype* mark, const yystype* body) {
    const int32_t node = in_function_body ? ctl_line(CtlKind::EndForLoop, condition_mark->name, body->first_line) : 0;
    loop_exit(result, begin, mark, body);
    probe_loop_exit(node, begin);
    InstructionFor* statement = stmt_for_new(expression_of(clause), expression_of(condition), expression_of(increment),
                                             statement_of(body), for_token->file, for_token->line);
    loop_value(result, body, body->first_line, 0, statement);
    if (stmt_scope_unwind_above(static_cast<Scope*>(begin->node))) block_scope_end(statement);
}

} // namespace fen
