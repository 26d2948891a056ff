/*
 * Counts the paths of a switch from its labels. The body starts at 0 paths, and a label that comes
 * after a statement adds one, while a label straight after another shares the path already open.
 * after_statement in stmt_state carries that difference from statement to label. One mark ties
 * together the switch's entries on the count, context and default stacks, and stmt_switch_end uses
 * it to undo them and to multiply the result into the outer count.
 */
#include "parsing/stmt_switch.h"

#include <cstring>

#include "metrics/control_numbering.h"
#include "metrics/control_counters.h"
#include "instrument/instgen.h"
#include "instrument/instgen_const.h"
#include "metrics/metrics.h"
#include "parsing/label.h"
#include "parsing/stmt_build.h"
#include "parsing/stmt_state.h"
#include "parsing/stmt_steps.h"

namespace fen {

namespace {

// A label opens a path when a statement came before it; the running count
// takes that path.
bool label_enter(yystype* mark) {
    // Read before path_open clears the flag; the pushed value keeps the answer for
    // stmt_switch_label_end, when the flag has long changed.
    const bool opens_path = stmt_state.after_statement != 0;
    mark->text_base_len = stmt_mark_new();
    stmt_label_follow_push(mark->text_base_len, opens_path ? 0 : 1);
    ctr_increment_if(CTR_CASE, 1);
    return opens_path;
}

void path_open() {
    ctr_increment_if(CTR_CASEPATH, 1);
    stmt_state.after_statement = 0;
    // Paths that fall in from the statements before are kept, and one is added for the jump from
    // the switch: 2 becomes 3.
    stmt_state.path_acc += 1.0F;
}

} // namespace

void stmt_switch_begin(yystype* mark) {
    stmt_begin_node();
    stmt_case_entry();
    if (stmt_probing()) instgen_declare_bool();
    stmt_condition_capture_start(mark);
}

void stmt_switch_body_begin(yystype* mark, const yystype* switch_token, const yystype* begin, yystype* condition) {
    stmt_decision(condition, 0);
    char* text = stmt_condition_capture_take(begin);
    if (in_function_body) {
        ctl_switch_push(strdup(text));
        ctr_increment_if(CTR_SWITCH, switch_token->from_file_text);
    }
    mark->paths = stmt_state.path_acc;
    // The body is entered through its labels, so the count starts at 0 and not at 1 as in a loop.
    // stmt_seen below lets the first label open a path.
    stmt_state.path_acc = 0.0F;
    mark->text_base_len = stmt_mark_new();
    stmt_paths_save(mark->text_base_len);
    mark->saved_context = stmt_state.loop_context;
    stmt_loop_enter(mark->text_base_len, LOOP_CONTEXT_SWITCH);
    stmt_nesting_enter();
    stmt_mark_start();
    stmt_text_flush_opt();
    if (stmt_probing()) instgen_open_brace();
    stmt_default_seen_push(mark->text_base_len);
    stmt_seen();
}

void stmt_switch_end(yystype* result, const yystype* switch_token, const yystype* condition, const yystype* mark,
                     const yystype* body) {
    const int32_t implicit_default = in_function_body ? ctl_switch_pop(body->first_line) : 0;
    const int32_t default_seen = stmt_default_seen_pop(mark->text_base_len);
    // Body paths count only when case_path is set; breaks are added, and one more path when no
    // default was read. With case_path 1, 2 body paths, 1 break and no default this gives 2 + 1 +
    // 1 = 4, and 3 paths into the switch make the running count 12. path_brk has to be read before
    // stmt_paths_restore replaces it.
    if (body->paths == -1.0F)
        result->paths = -1.0F;
    else
        result->paths = static_cast<float>(body->case_path) * body->paths + stmt_state.path_brk;
    if (default_seen == 0 && result->paths != -1.0F) result->paths += 1.0F;
    stmt_state.path_acc = mark->paths * result->paths;
    stmt_paths_restore(mark->text_base_len, mark->paths);
    stmt_loop_leave(mark->text_base_len);
    stmt_nesting_leave();
    result->first_line = body->first_line;
    // The probe needs after_statement as the body left it, so this stands before the stmt_seen
    // below.
    if (instrumenting && implicit_default != 0)
        instgen_default_probe(implicit_default, stmt_state.after_statement != 0);
    if (stmt_probing()) {
        instgen_switch_end();
        instgen_close_brace();
        instgen_close_brace();
    }
    result->node = stmt_switch_new(static_cast<Expression*>(condition->node), static_cast<Instruction*>(body->node),
                                   switch_token->file, switch_token->line);
    stmt_seen();
    // A break at the body's end stops at this switch, and its labels do not belong to an outer
    // one, so neither flag is passed on.
    result->ends_in_jump = 0;
    result->case_path = 0;
    // Without a default, a value that matches no case passes the body by, so a return at the
    // body's end is not enough.
    result->ends_in_return = body->ends_in_return != 0 && default_seen == 1;
}

void stmt_case_begin(yystype* mark) {
    stmt_condition_capture_start(mark);
    instgen_constant_begin();
}

void stmt_case_label_read(yystype* mark, const yystype* capture, yystype* expression) {
    instgen_constant_end();
    if (stmt_probing()) instgen_case_label(stmt_state.after_statement != 0);
    stmt_decision(expression, 0);
    char* text = stmt_condition_capture_take(capture);
    if (in_function_body) ctl_case_label(strdup(text), stmt_start_line());
    // VG rises with the opened path, so two case labels in a row raise it once. A default label
    // opens a path in the same way but leaves VG alone.
    if (label_enter(mark) && in_function_body) {
        path_open();
        function_metrics.VG += 1;
    }
    mark->paths = stmt_state.path_acc;
    stmt_mark_start();
    stmt_text_flush_opt();
}

void stmt_default_label_read(yystype* mark) {
    if (stmt_probing()) instgen_case_label(stmt_state.after_statement != 0);
    const bool opens_path = label_enter(mark);
    if (in_function_body) {
        ctl_default_label(stmt_start_line());
        if (opens_path) path_open();
    }
    stmt_default_seen_set();
    mark->paths = stmt_state.path_acc;
}

void stmt_label_colon() {
    stmt_mark_start();
    stmt_text_flush();
}

void stmt_switch_label_end(yystype* result, const yystype* label_token, const yystype* expression, const yystype* mark,
                           const yystype* statement) {
    const int32_t follows_label = stmt_label_follow_pop(mark->text_base_len);
    result->paths = statement->paths;
    // The label that opened the path multiplies its count in: 2 paths at the label and 3 in the
    // statement give 6. A label straight after another leaves the running count alone, and the
    // label before it, which ends later, settles it.
    if (follows_label == 0) {
        stmt_state.path_acc = mark->paths * result->paths;
        result->case_path = 1;
    } else {
        result->case_path = 0;
    }
    stmt_seen();
    result->first_line = statement->first_line;
    result->ends_in_jump = statement->ends_in_jump;
    result->ends_in_return = statement->ends_in_return;
    auto* labelled = static_cast<Instruction*>(statement->node);
    // A null expression stands for the default label.
    if (expression != nullptr)
        result->node =
            stmt_case_label(static_cast<Expression*>(expression->node), labelled, label_token->file, label_token->line);
    else
        result->node = stmt_default_label(labelled, label_token->file, label_token->line);
}

} // namespace fen
