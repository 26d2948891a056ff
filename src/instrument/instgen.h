// The instrumentation generator as the grammar's actions see it: the decision
// block run on decision values, the buffer flushes and the probe writers of
// function bodies, branches, loops, switches and calls, and the state they
// share with the expression and statement actions. Node numbers are those of
// the control numbering; buffers are the instrumentation text buffer. Every
// writer does nothing while the source has no instrumented file.
#pragma once

#include <cstdint>

#include "instrument/instgen_state.h"

namespace fen {

struct StrBuf;
struct CondNode;

// The decision block on one value (its trees, first line and text span),
// with the node number of its context; the probe tree is taken when a probe
// replaces the text.
void instgen_decision(CondNode* conditions, CondNode** probe_tree, int32_t line, int32_t* text_begin, int32_t* text_end,
                      int32_t context);
// The span of the text behind the last decision probe moves with it.
void instgen_shift_behind(int32_t* text_begin, int32_t* text_end);
// The expression whose decision block ran is read.
void instgen_decision_read();
// The statement, declaration or asm operand that can hold decisions ends:
// the next decision probe is the first of its own.
void instgen_end_decisions();

void instgen_flush_opt(StrBuf* buffer); // nothing for a null buffer
void instgen_function_begin(const char* display_name);
void instgen_open_brace();
void instgen_declare_brk();
// A switch's block opens; the probe of each case group counts only the
// switch's jumps to it: a case or default label read after a statement of
// the switch writes the jump around the probe of the group it begins.
void instgen_declare_bool();
void instgen_case_label(bool after_statement);
void instgen_once_probe(int32_t node);
void instgen_branch_probe(int32_t node);
void instgen_loop_probe(int32_t node);
void instgen_flush_branch_probe(StrBuf* buffer, int32_t node);
void instgen_else_probe(int32_t node);
// A break leaves its loop by a jump to a label behind the loop's exit probe;
// loop is the mark of the loop it leaves, which names the label.
void instgen_loop_exit_probe(int32_t node, int32_t loop);
// The writers that drop the text of keywords (the break statement, do, while
// and its parenthesis) keep what stands before it in the buffer, from the
// offset keyword on: the directives and skipped sequences read with them.
void instgen_break_probe(StrBuf* buffer, int32_t keyword, int32_t loop);
void instgen_do_head(StrBuf* buffer, int32_t keyword);
void instgen_do_tail(StrBuf* buffer, int32_t keyword);
void instgen_do_cond_probe(StrBuf* buffer, int32_t node_a, int32_t node_b, int32_t loop);
void instgen_default_probe(int32_t node, bool after_statement);
void instgen_switch_end();
// Wraps the call text of the buffer between *text_begin and *text_end in the
// call probe of the callee record of that number (0 for none).
void instgen_call_probe(int32_t callee, StrBuf* buffer, int32_t* text_begin, int32_t* text_end, CondNode* probe_tree);
void instgen_call_probe_sp(int32_t callee, StrBuf* buffer, int32_t* text_begin, int32_t* text_end,
                           CondNode* probe_tree);
// Replaces the decision's text between *text_begin and *text_end by its
// condition probe; the shift of the text behind it. Frees the tree.
int32_t instgen_decision_probe(StrBuf* buffer, int32_t* text_begin, int32_t* text_end, CondNode* tree, int32_t line,
                               int32_t context, int32_t condition_count, int32_t id);
void instgen_eval_terms(const CondNode* node, StrBuf* probe, int32_t* term);

} // namespace fen
