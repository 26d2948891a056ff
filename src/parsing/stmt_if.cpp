/*
 * The steps run as begin, condition, then-branch, and after that either else_begin with
 * if_else_end or if_end alone. The condition's mark carries two values across the branches: the
 * condition's text and the running path count from before the if. Each branch starts from that
 * count, and the closing step multiplies it by the paths of the whole if. Nesting is entered once
 * at the condition, so exactly one of the two closing steps must leave it.
 */
#include "parsing/stmt_if.h"

#include "instrument/instgen.h"
#include "metrics/control_counters.h"
#include "metrics/control_numbering.h"
#include "metrics/metrics.h"
#include "parsing/stmt_build.h"
#include "parsing/stmt_state.h"
#include "parsing/stmt_steps.h"

namespace fen {

void stmt_if_begin(yystype* mark) {
    stmt_begin_node();
    function_metrics.VG += 1;
    stmt_condition_capture_start(mark);
    // Holds only while the condition is parsed; stmt_if_condition sets it back to 0.
    inst.decision_context = ctl_current_number();
}

void stmt_if_condition(yystype* mark, const yystype* if_token, const yystype* begin, yystype* condition) {
    mark->name = stmt_condition_capture_take(begin);
    stmt_case_entry();
    // Stays 0 outside a function body, where no control line is recorded.
    int32_t node = 0;
    if (in_function_body) {
        node = ctl_line(CtlKind::If, mark->name, stmt_start_line());
        ctr_increment_if(CTR_IF, if_token->from_file_text);
        stmt_decision(condition, node);
    }
    mark->paths = stmt_state.path_acc;
    stmt_nesting_enter();
    stmt_mark_start();
    stmt_text_flush_opt();
    if (stmt_probing()) instgen_branch_probe(node);
    stmt_seen();
    inst.decision_context = 0;
}

void stmt_if_then(yystype* result, const yystype* if_token, const yystype* condition, const yystype* mark,
                  const yystype* then_branch) {
    if (stmt_probing()) instgen_close_brace();
    *result = *mark;
    // The mark copied just above brings the condition's text along in name, which the else line
    // needs later; only its path count is replaced by the branch's.
    result->paths = then_branch->paths;
    // Puts back the count from before the if, so an else branch starts from it even when the
    // then-branch ended in a jump and left 0.
    stmt_state.path_acc = mark->paths;
    result->first_line = then_branch->first_line;
    stmt_flags_copy(result, then_branch);
    result->node = stmt_if_new(static_cast<Expression*>(condition->node), static_cast<Instruction*>(then_branch->node),
                               nullptr, if_token->file, if_token->line);
}

void stmt_else_begin(yystype* mark, const yystype* if_part, const yystype* else_token) {
    stmt_case_entry();
    const int32_t node = in_function_body ? ctl_line(CtlKind::Else, if_part->name, else_token->first_line) : 0;
    stmt_mark_start();
    if (stmt_probing()) instgen_flush_branch_probe(inst_text, node);
    mark->paths = stmt_state.path_acc;
    stmt_seen();
}

// A branch that opens a case path (a case label inside an if) leaves the
// count undefined.
void stmt_if_else_end(yystype* result, const yystype* if_part, const yystype* mark, const yystype* else_branch) {
    const bool countable = if_part->paths != -1.0F && else_branch->paths != -1.0F && if_part->case_path == 0 &&
                           else_branch->case_path == 0;
    // With 2 paths coming in and branches of 1 and 3, the if has 4 paths and the running count
    // becomes 8.
    result->paths = countable ? if_part->paths + else_branch->paths : -1.0F;
    stmt_state.path_acc = mark->paths * result->paths;
    stmt_nesting_leave();
    result->first_line = else_branch->first_line;
    if (stmt_probing()) instgen_close_brace();
    result->node =
        stmt_if_set_else(static_cast<InstructionIf*>(if_part->node), static_cast<Instruction*>(else_branch->node));
    stmt_seen();
    result->ends_in_jump = if_part->ends_in_jump != 0 || else_branch->ends_in_jump != 0;
    // Both branches must return for the if to return, while a jump in either one is enough for
    // ends_in_jump.
    result->ends_in_return = if_part->ends_in_return != 0 && else_branch->ends_in_return != 0;
    result->case_path = if_part->case_path + else_branch->case_path;
}

void stmt_if_end(yystype* result) {
    stmt_case_entry();
    // A missing else is still recorded as an Else line, placed where the then-branch ended.
    const int32_t node = in_function_body ? ctl_line(CtlKind::Else, result->name, result->first_line) : 0;
    if (result->case_path != 0 || result->paths == -1.0F)
        result->paths = -1.0F;
    else
        result->paths += 1.0F;
    // The added path is the one that skips the branch: "if (a) return;" gives 0 + 1 = 1, so 2
    // incoming paths stay 2.
    stmt_state.path_acc *= result->paths;
    stmt_nesting_leave();
    if (stmt_probing()) instgen_else_probe(node);
    // When the condition is false control goes on past the if, whatever its branch does.
    result->ends_in_return = 0;
    stmt_seen();
}

} // namespace fen
