/*
 * Small steps from which the statement actions are put together, joining the lexer's line and
 * capture state, the node numbering and the instrumented text. A condition is captured between a
 * start and a take that share one mark, then handed to a decision, and its trees are released
 * last. Probes need a function with a record, but pending text is flushed whenever instrumenting
 * is on.
 */
#include "parsing/stmt_steps.h"

#include "instrument/cond_tree.h"
#include "instrument/instgen.h"
#include "lexing/capture.h"
#include "lexing/lex.h"
#include "lexing/token_text.h"
#include "metrics/control_numbering.h"
#include "metrics/metrics.h"
#include "parsing/expr_action.h"
#include "parsing/stmt_state.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_expansion_stack.h"

namespace fen {

namespace {

bool in_source_text() {
    return pp_expansion_stack_empty() && pp_macro_text() == 0;
}

} // namespace

void stmt_begin_node() {
    // The flag makes later calls do nothing until it is cleared, so the actions can call this
    // freely and the first one numbers the node.
    if (in_function_body && stmt_state.begin_numbered == 0) {
        stmt_state.begin_numbered = 1;
        ctl_line(CtlKind::Begin, "", lex_state.statement_start_line);
    }
}

void stmt_case_entry() {
    // The group is flushed even when no probe is written; 0 means there is no node to probe.
    const int32_t node = ctl_case_flush();
    if (node != 0 && stmt_probing()) instgen_once_probe(node);
}

void stmt_mark_start() {
    lex_state.previous_token = -1;
}

int32_t stmt_start_line() {
    return lex_state.statement_start_line;
}

void stmt_nesting_enter() {
    if (++function_metrics.nesting_level > function_metrics.LEVL)
        function_metrics.LEVL = function_metrics.nesting_level;
}

void stmt_nesting_leave() {
    --function_metrics.nesting_level;
}

void stmt_seen() {
    stmt_state.after_statement = 1;
}

void stmt_condition_capture_start(yystype* mark) {
    lex_prefetch_char();
    capture_expanded_start();
    mark->saved_typedef_state = 1;
    if (in_source_text()) {
        capture_source_start();
        mark->saved_typedef_state = 0;
    }
}

// The source text is used only when the condition both starts and ends outside macro text; one
// that starts in the file but ends inside a macro gives the expanded text. Both captures are ended
// either way, and the text is copied before the second is taken.
char* stmt_condition_capture_take(const yystype* mark) {
    if (in_source_text() && mark->saved_typedef_state == 0) {
        char* text = token_text_dup(capture_source_take());
        capture_expanded_take();
        return text;
    }
    char* text = token_text_dup(capture_expanded_take());
    capture_source_take();
    return text;
}

void stmt_condition_close(yystype* result, const yystype* parenthesis) {
    // The parenthesis adds its own length: a text_end of 40 and one character give 41.
    result->text_end += parenthesis->text_end - parenthesis->text_begin;
    result->from_file_text = parenthesis->from_file_text;
}

void stmt_decision(yystype* condition, int32_t context) {
    expr_decision(condition, context);
}

void stmt_decision_done(yystype* condition, int32_t context) {
    // The decision comes first because it needs the trees that the release frees.
    expr_decision(condition, context);
    stmt_trees_release(condition);
}

void stmt_trees_release(yystype* value) {
    cond_free(value->cond_tree);
    value->cond_tree = nullptr;
    cond_free(value->probe_tree);
    value->probe_tree = nullptr;
    instgen_end_decisions();
}

bool stmt_probing() {
    return instrumenting != 0 && inst.function != nullptr;
}

void stmt_text_flush() {
    if (instrumenting) instgen_flush(inst_text);
}

void stmt_text_flush_opt() {
    if (instrumenting) instgen_flush_opt(inst_text);
}

void stmt_flags_clear(yystype* value) {
    value->ends_in_return = 0;
    value->ends_in_jump = 0;
    value->case_path = 0;
}

void stmt_flags_copy(yystype* value, const yystype* from) {
    value->ends_in_return = from->ends_in_return;
    value->ends_in_jump = from->ends_in_jump;
    value->case_path = from->case_path;
}

} // namespace fen
