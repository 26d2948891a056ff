/*
 * Break, continue and return open with jump_begin and finish with jump_end, which moves the
 * running path count to the place the jump leads and leaves 0 behind. Goto and __leave share only
 * the opening: they mark their own count undefined and do not move the running one. The flags set
 * last tell the enclosing list or if how the statement ends.
 */
#include "parsing/stmt_jump.h"

#include "metrics/control_counters.h"
#include "instrument/instgen.h"
#include "metrics/metrics.h"
#include "parsing/label.h"
#include "parsing/stmt_build.h"
#include "parsing/stmt_state.h"
#include "parsing/stmt_steps.h"

namespace fen {

namespace {

// The line kept is that of the semicolon, where the statement ends, and not that of the keyword.
void jump_begin(yystype* result, const yystype* semicolon) {
    stmt_begin_node();
    stmt_case_entry();
    result->first_line = semicolon->first_line;
}

// The paths that reach a jump go where it leads; none go on after it.
void jump_end(yystype* result, float* destination, void* statement) {
    stmt_seen();
    *destination += stmt_state.path_acc;
    result->paths = 0.0F;
    // With 3 running paths and 1 already at the destination, the destination gets 4 and this drops
    // to 0. stmt_list_append relies on the exact 0 to see that a following case label starts a
    // fresh count.
    stmt_state.path_acc = 0.0F;
    result->case_path = 0;
    result->node = statement;
}

// Only a break out of a loop writes a probe of its own.
void loop_jump(yystype* result, const yystype* keyword, const yystype* semicolon, int counter, bool break_probe,
               void* statement) {
    jump_begin(result, semicolon);
    function_metrics.COND_STRUCT += 1;
    if (in_function_body) ctr_increment_if(counter, keyword->from_file_text);
    if (break_probe && stmt_probing())
        instgen_break_probe(inst_text, keyword->text_begin, stmt_loop_mark());
    else
        stmt_text_flush();
    // Break and continue both add to path_brk, so the two are not told apart in the path count.
    jump_end(result, &stmt_state.path_brk, statement);
    result->ends_in_jump = 1;
    result->ends_in_return = 0;
}

} // namespace

void stmt_break(yystype* result, const yystype* keyword, const yystype* semicolon) {
    // Any context but a switch is counted as a loop here, while the probe asks for
    // LOOP_CONTEXT_LOOP itself.
    const int counter = stmt_state.loop_context == LOOP_CONTEXT_SWITCH ? CTR_BREAK_INSWITCH : CTR_BREAK_INLOOP;
    loop_jump(result, keyword, semicolon, counter, stmt_state.loop_context == LOOP_CONTEXT_LOOP,
              stmt_break_new(keyword->file, keyword->line));
}

void stmt_continue(yystype* result, const yystype* keyword, const yystype* semicolon) {
    loop_jump(result, keyword, semicolon, CTR_CONTINUE, false, stmt_continue_new(keyword->file, keyword->line));
}

void stmt_return(yystype* result, const yystype* keyword, yystype* expression, const yystype* semicolon) {
    // The decision in the returned expression is finished before the return starts its own node.
    if (expression != nullptr) stmt_decision_done(expression, 0);
    jump_begin(result, semicolon);
    function_metrics.N_OUT += 1;
    function_metrics.RETU += 1;
    // Comes before the return's text is flushed, and the closing brace follows that flush; the
    // order of these calls is the order of the output steps.
    if (stmt_probing()) instgen_function_end();
    if (expression != nullptr)
        stmt_text_flush_opt();
    else
        stmt_text_flush();
    if (stmt_probing()) instgen_close_brace();
    auto* value = expression != nullptr ? static_cast<Expression*>(expression->node) : nullptr;
    jump_end(result, &stmt_state.path_ret, stmt_return_new(value, keyword->file, keyword->line));
    // A return is flagged apart from other jumps, so that an if can tell whether both its branches
    // return.
    result->ends_in_jump = 0;
    result->ends_in_return = 1;
}

void stmt_goto(yystype* result, const yystype* keyword, yystype* label, const yystype* semicolon) {
    stmt_trees_release(label);
    result->node = stmt_goto_new(label->name, keyword->file, keyword->line);
    jump_begin(result, semicolon);
    // stmt_list_append turns this into an undefined count for the list that takes the goto.
    result->paths = -1.0F;
    stmt_flags_clear(result);
    function_metrics.GOTO += 1;
    stmt_text_flush();
}

void stmt_leave(yystype* result, const yystype* semicolon) {
    jump_begin(result, semicolon);
    function_metrics.COND_STRUCT += 1;
    result->paths = -1.0F;
    stmt_text_flush();
    stmt_flags_clear(result);
    // No statement object is made for __leave; it shows only in the metrics, the flags and the
    // text.
    result->node = nullptr;
}

} // namespace fen
