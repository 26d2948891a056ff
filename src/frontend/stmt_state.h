// The per-file state of the statement actions: the PATH accumulators of the
// function being parsed and the stacks that functions, loops, switches and
// labels push onto. PATH counts stay 32-bit floats everywhere, on the stack
// too: a count past the 32-bit integer range must survive a save and restore.
//
// Every pop does nothing on an empty stack. A construct whose end error
// recovery skipped leaves its entries behind; the enclosing construct's close
// pops down to and including its own entry (found by the depth recorded when
// it pushed) when that entry is still there, and does nothing otherwise.
#pragma once

#include <cstdint>
#include <vector>

namespace fen {

// Kinds of the innermost loop or switch.
inline constexpr int32_t LOOP_CONTEXT_NONE = 1;
inline constexpr int32_t LOOP_CONTEXT_LOOP = 2;
inline constexpr int32_t LOOP_CONTEXT_SWITCH = 3;

struct StmtState {
    float path_acc; // paths of the statement list parsed so far
    float path_ret; // paths ending in a return since the innermost loop, switch or body began
    float path_brk; // paths leaving the innermost loop or switch by break or continue
    std::vector<float> path_stack;
    int32_t loop_context;
    std::vector<int32_t> loop_context_stack;
    uint16_t after_statement; // a statement was read since the last case or default label
    std::vector<int32_t> label_follow_stack; // per label being parsed: 1 when it follows a label
    std::vector<int32_t> default_seen_stack; // per switch being parsed: 1 once its default was read
    int32_t begin_numbered;                  // the Begin node of the current function is numbered
    int32_t for_node;                        // For-Loop node of the for statement being parsed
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

} // namespace fen
