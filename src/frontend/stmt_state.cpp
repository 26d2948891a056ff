/*
 * Keeps the statement state and saves the path counts of an enclosing function on a stack while
 * another one is parsed.
 */
#include "frontend/stmt_state.h"

namespace fen {

StmtState stmt_state;

void stmt_state_begin_file()
{
    // The three path counts are not reset here; stmt_paths_enter_function sets them for each body.
    stmt_state.path_stack.clear();
    stmt_state.loop_context = LOOP_CONTEXT_NONE;
    stmt_state.loop_context_stack.clear();
    stmt_state.after_statement = 0;
    stmt_state.label_follow_stack.clear();
    stmt_state.default_seen_stack.clear();
}

void stmt_path_push(float count)
{
    stmt_state.path_stack.push_back(count);
}

void stmt_path_pop(float* into)
{
    if (stmt_state.path_stack.empty())
        return;
    *into = stmt_state.path_stack.back();
    stmt_state.path_stack.pop_back();
}

void stmt_paths_enter_function()
{
    stmt_path_push(stmt_state.path_acc);
    stmt_path_push(stmt_state.path_ret);
    stmt_path_push(stmt_state.path_brk);
    stmt_state.path_acc = 1.0F;
    stmt_state.path_ret = 0.0F;
    stmt_state.path_brk = 0.0F;
}

void stmt_paths_leave_function()
{
    // Pops in the reverse order of the pushes on entry; another order would swap the counts.
    stmt_path_pop(&stmt_state.path_brk);
    stmt_path_pop(&stmt_state.path_ret);
    stmt_path_pop(&stmt_state.path_acc);
}

float stmt_function_path_count(float body_paths)
{
    // With 2 body paths and 3 returns the result is 5; without the test, -1 and 3 would give a
    // plausible 2.
    return body_paths == -1.0F ? -1.0F : body_paths + stmt_state.path_ret;
}

} // namespace fen
