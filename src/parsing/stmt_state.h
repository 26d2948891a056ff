// The per-file state of the statement actions: the PATH accumulators of the
// function being parsed and the stacks that functions, loops, switches and
// labels push onto. PATH counts stay 32-bit floats everywhere, on the stack
// too: a count past the 32-bit integer range must survive a save and restore.
//
// Every pop does nothing on an empty stack. A construct whose end error
// recovery skipped leaves its entries behind, so each loop, switch and label
// marks the entries it pushes with a mark of its own (stmt_mark_new, kept in
// the mid-rule value that pushed); its close pops down to and including its
// own entries when they are still there, and does nothing otherwise.
#pragma once

#include <cstdint>
#include <vector>

namespace fen {

// Kinds of the innermost loop or switch.
inline constexpr int32_t LOOP_CONTEXT_NONE = 1;
inline constexpr int32_t LOOP_CONTEXT_LOOP = 2;
inline constexpr int32_t LOOP_CONTEXT_SWITCH = 3;

template <class T>
struct MarkedEntry {
    T value;
    int32_t mark; // 0 for a function's entries
};

struct StmtState {
    float path_acc = 0; // paths of the statement list parsed so far
    float path_ret = 0; // paths ending in a return since the innermost loop, switch or body began
    float path_brk = 0; // paths leaving the innermost loop or switch by break or continue
    std::vector<MarkedEntry<float>> path_stack;
    int32_t loop_context = LOOP_CONTEXT_NONE;
    std::vector<MarkedEntry<int32_t>> loop_context_stack;
    uint16_t after_statement = 0;                         // a statement was read since the last case or default label
    std::vector<MarkedEntry<int32_t>> label_follow_stack; // per label being parsed: 1 when it follows a label
    std::vector<MarkedEntry<int32_t>> default_seen_stack; // per switch being parsed: 1 once its default was read
    int32_t begin_numbered = 0;                           // the Begin node of the current function is numbered
    int32_t for_node = 0;                                 // For-Loop node of the for statement being parsed
    int32_t last_mark = 0;                                // the mark stmt_mark_new handed out last
};

extern StmtState stmt_state;

// Empty stacks and the initial context, at every file start.
void stmt_state_begin_file();

void stmt_path_push(float count);
// Pops the top count into *into; leaves *into alone on an empty stack.
void stmt_path_pop(float* into);

// The function definition's frame: saves path_acc, path_ret and path_brk
// and starts the body's counts (1, 0, 0); the leave restores them.
void stmt_paths_enter_function();
void stmt_paths_leave_function();
// The PATH count of a function from its body's count: the body's paths
// plus those that ended in a return; -1 (undefined) stays undefined.
float stmt_function_path_count(float body_paths);

// A mark for the entries of one construct, never 0.
int32_t stmt_mark_new();

// Around a loop or switch body: saves path_brk and path_ret and starts both
// at 0; the restore adds the body's returns, as many times as there were
// paths into the construct (entry_paths), to the saved returns.
void stmt_paths_save(int32_t mark);
void stmt_paths_restore(int32_t mark, float entry_paths);

// Entering a loop or switch of the given kind; the leave restores the
// enclosing kind.
void stmt_loop_enter(int32_t mark, int32_t kind);
void stmt_loop_leave(int32_t mark);
// The mark of the innermost loop or switch; 0 outside them.
int32_t stmt_loop_mark();

void stmt_label_follow_push(int32_t mark, int32_t follows_label);
// The flag pushed under the mark; 1 (no new path) when it is gone.
int32_t stmt_label_follow_pop(int32_t mark);

void stmt_default_seen_push(int32_t mark);
// Marks the innermost switch as having a default label.
void stmt_default_seen_set();
// The flag pushed under the mark; 0 when it is gone.
int32_t stmt_default_seen_pop(int32_t mark);

} // namespace fen
