/*
 * Opening a block leaves its scope in the mark's node, and each of the three closers reads it back
 * from there. A closer first sets the path count and flags for its case (empty, with statements,
 * or recovered from an error), then hands over to close_block, which unwinds the scopes, builds
 * the block statement and pops the block's scope. The writes of instrumented text happen around
 * these steps and only while instrumenting.
 */
#include "parsing/stmt_block.h"

#include "instrument/instgen.h"
#include "instrument/instgen_nest.h"
#include "lexing/lex.h"
#include "lexing/typedef_scope.h"
#include "metrics/front_end_options.h"
#include "metrics/metrics.h"
#include "parsing/parse_recovery.h"
#include "parsing/scope.h"
#include "parsing/stmt_steps.h"

namespace fen {

namespace {

// Walks the stack from its top; a stack not yet created counts as empty.
bool scope_is_open(const Scope* scope) {
    for (StackNode* node = sema.scopes != nullptr ? sema.scopes->top : nullptr; node != nullptr; node = node->next) {
        if (node->value == scope) return true;
    }
    return false;
}

// Depth of the typedef-name scopes after the block's own was closed: 1 when
// the block was a function body.
bool inner_block() {
    return typedef_scopes.depth > 1;
}

void close_block(yystype* result, const yystype* open, const yystype* close, Instruction* list) {
    auto* scope = static_cast<Scope*>(open->node);
    parse_body_close();
    stmt_seen();
    const bool own_scope_open = stmt_scope_unwind_above(scope);
    result->node = block_new(list);
    // If recovery has already removed the scope, a pop here would take an enclosing one instead.
    if (own_scope_open) scope_pop();
    result->first_line = close->first_line;
}

} // namespace

bool stmt_scope_unwind_above(Scope* scope) {
    // The check comes first because the loop stops only on meeting the scope; for one that is not
    // open it would pop every scope.
    if (scope == nullptr || !scope_is_open(scope)) return false;
    while (sema.current != scope) scope_pop();
    return true;
}

void stmt_block_open(yystype* mark, const yystype* brace, bool lookahead_held) {
    inst.mcdc_active = in_function_body && instrumenting && !front_end_options.no_condition;
    stmt_case_entry();
    if (instrumenting) {
        if (lex_state.brace_after_paren) instgen_nest_begin();
        instgen_flush(inst_text);
        // Depth 1 is the function's outermost block, so nested blocks do not begin the function
        // again.
        if (typedef_scopes.depth == 1 && in_function_body && inst.function != nullptr)
            instgen_function_begin(inst.display_name);
    }
    mark->node = block_scope_begin(brace->file, brace->line);
    parse_body_open(false, lookahead_held);
}

// The instrumented text of an empty block is rewritten as "} ".
void stmt_block_close_empty(yystype* result, const yystype* open, const yystype* close) {
    // One path is neutral where a list multiplies counts: 3 paths followed by an empty block stay
    // 3.
    result->paths = 1.0F;
    if (instrumenting) {
        instgen_drop_closer();
        instgen_flush(inst_text);
    }
    stmt_begin_node();
    if (instrumenting) {
        instgen_echo("} ");
        if (inner_block()) instgen_flush(inst_text);
    }
    stmt_flags_clear(result);
    close_block(result, open, close, nullptr);
}

// A function body's end writes what is pending before its closing brace.
void stmt_block_close(yystype* result, const yystype* open, const yystype* list, const yystype* close) {
    result->paths = list->paths;
    stmt_begin_node();
    if (instrumenting && inner_block()) instgen_flush(inst_text);
    stmt_flags_copy(result, list);
    close_block(result, open, close, static_cast<Instruction*>(list->node));
}

void stmt_block_close_recovered(yystype* result, const yystype* open, const yystype* close) {
    // -1 stands for an undefined count, and the null list below leaves the block without
    // statements.
    result->paths = -1.0F;
    if (instrumenting && inner_block()) instgen_flush(inst_text);
    stmt_flags_clear(result);
    close_block(result, open, close, nullptr);
}

} // namespace fen
