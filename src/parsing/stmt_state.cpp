/*
 * Holds the path counts and nesting facts that the statement actions share, in the global
 * stmt_state. A function saves its counts under mark 0, while loops, switches and labels push
 * under a mark of their own and later undo by that mark, whatever still lies above it. An entry
 * does not say which count it holds, so pops must mirror the order of the pushes.
 */
#include "parsing/stmt_state.h"

#include <cstddef>

namespace fen {

StmtState stmt_state;

namespace {

// Drops the entries above the topmost one carrying the mark; false when no
// entry carries it.
template <class T>
bool unwind_to(std::vector<MarkedEntry<T>>& stack, int32_t mark) {
    // The search runs from the top, so an inner function's entries are found before those of the
    // function around it. Marks 0 0 0 4 4 7 7 unwound to 4 leave 0 0 0 4 4; without a match the
    // stack stays whole.
    for (std::size_t depth = stack.size(); depth > 0; --depth) {
        if (stack[depth - 1].mark == mark) {
            stack.resize(depth);
            return true;
        }
    }
    return false;
}

template <class T>
void pop_into(std::vector<MarkedEntry<T>>& stack, T* into) {
    if (stack.empty()) return;
    *into = stack.back().value;
    stack.pop_back();
}

template <class T>
T pop_marked(std::vector<MarkedEntry<T>>& stack, int32_t mark, T when_gone) {
    T value = when_gone;
    if (unwind_to(stack, mark)) pop_into(stack, &value);
    return value;
}

} // namespace

void stmt_state_begin_file() {
    stmt_state = StmtState{};
}

void stmt_path_push(float count) {
    stmt_state.path_stack.push_back({count, 0});
}

void stmt_path_pop(float* into) {
    pop_into(stmt_state.path_stack, into);
}

void stmt_paths_enter_function() {
    stmt_path_push(stmt_state.path_acc);
    stmt_path_push(stmt_state.path_ret);
    stmt_path_push(stmt_state.path_brk);
    stmt_state.path_acc = 1.0F;
    stmt_state.path_ret = 0.0F;
    stmt_state.path_brk = 0.0F;
}

// Loops whose end a syntax error skipped must not give back their counts in
// place of the function's.
void stmt_paths_leave_function() {
    unwind_to(stmt_state.path_stack, 0);
    stmt_path_pop(&stmt_state.path_brk);
    stmt_path_pop(&stmt_state.path_ret);
    stmt_path_pop(&stmt_state.path_acc);
}

// Must run before stmt_paths_leave_function, which puts the outer path_ret back. 2 body paths and
// 1 return give 3.
float stmt_function_path_count(float body_paths) {
    return body_paths == -1.0F ? -1.0F : body_paths + stmt_state.path_ret;
}

// 0 is kept free because it marks a function's entries and body_enter reads it as no mark yet.
int32_t stmt_mark_new() {
    if (++stmt_state.last_mark <= 0) stmt_state.last_mark = 1;
    return stmt_state.last_mark;
}

void stmt_paths_save(int32_t mark) {
    stmt_state.path_stack.push_back({stmt_state.path_brk, mark});
    stmt_state.path_stack.push_back({stmt_state.path_ret, mark});
    stmt_state.path_brk = 0.0F;
    stmt_state.path_ret = 0.0F;
}

void stmt_paths_restore(int32_t mark, float entry_paths) {
    auto& stack = stmt_state.path_stack;
    if (!unwind_to(stack, mark)) return;
    // path_ret was pushed last, so it is on top after the unwinding. With 3 paths into the
    // construct, 2 returns in its body and 1 saved, the sum is 1 + 3 * 2 = 7.
    stmt_state.path_ret = stack.back().value + entry_paths * stmt_state.path_ret;
    stack.pop_back();
    if (!stack.empty() && stack.back().mark == mark) {
        stmt_state.path_brk = stack.back().value;
        stack.pop_back();
    }
}

void stmt_loop_enter(int32_t mark, int32_t kind) {
    stmt_state.loop_context_stack.push_back({stmt_state.loop_context, mark});
    stmt_state.loop_context = kind;
}

void stmt_loop_leave(int32_t mark) {
    // If the entry is gone, the present kind is kept.
    stmt_state.loop_context = pop_marked(stmt_state.loop_context_stack, mark, stmt_state.loop_context);
}

int32_t stmt_loop_mark() {
    return stmt_state.loop_context_stack.empty() ? 0 : stmt_state.loop_context_stack.back().mark;
}

void stmt_label_follow_push(int32_t mark, int32_t follows_label) {
    stmt_state.label_follow_stack.push_back({follows_label, mark});
}

int32_t stmt_label_follow_pop(int32_t mark) {
    return pop_marked(stmt_state.label_follow_stack, mark, 1);
}

void stmt_default_seen_push(int32_t mark) {
    stmt_state.default_seen_stack.push_back({0, mark});
}

void stmt_default_seen_set() {
    if (!stmt_state.default_seen_stack.empty()) stmt_state.default_seen_stack.back().value = 1;
}

int32_t stmt_default_seen_pop(int32_t mark) {
    return pop_marked(stmt_state.default_seen_stack, mark, 0);
}

} // namespace fen
