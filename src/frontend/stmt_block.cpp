/*
 * Opens a scope at a block's brace and, at its end, turns the statement list into a block node.
 * The mark's node carries the scope from the opening to whichever close runs, normal or recovered.
 */
#include "frontend/stmt_block.h"

#include "frontend/scope.h"
#include "frontend/stmt_steps.h"

namespace fen {

namespace {

bool scope_is_open(const Scope* scope)
{
    // Compares pointers without reading scope, so a scope that has already been popped can be
    // asked about.
    for (StackNode* node = sema.scopes != nullptr ? sema.scopes->top : nullptr; node != nullptr; node = node->next) {
        if (node->value == scope)
            return true;
    }
    return false;
}

void close_block(yystype* result, const yystype* open, const yystype* close, Instruction* list)
{
    result->first_line = close->first_line;
    stmt_begin_node();
    stmt_seen();
    auto* scope = static_cast<Scope*>(open->node);
    // Scopes left open inside the block go first, the node is built next, and the block's own
    // scope is popped last.
    const bool own_scope_open = stmt_scope_unwind_above(scope);
    result->node = block_new(list);
    if (own_scope_open)
        scope_pop();
}

} // namespace

bool stmt_scope_unwind_above(Scope* scope)
{
    if (scope == nullptr || !scope_is_open(scope))
        return false;
    // The test above keeps this loop from popping past the target when the scope is no longer on
    // the stack.
    while (sema.current != scope)
        scope_pop();
    return true;
}

void stmt_block_open(yystype* mark, const yystype* brace)
{
    stmt_case_entry();
    mark->node = block_scope_begin(brace->file, brace->line);
}

void stmt_block_close(yystype* result, const yystype* open, const yystype* list, const yystype* close)
{
    if (list == nullptr) {
        result->paths = 1.0F;
        stmt_flags_clear(result);
        close_block(result, open, close, nullptr);
        return;
    }
    result->paths = list->paths;
    stmt_flags_copy(result, list);
    close_block(result, open, close, static_cast<Instruction*>(list->node));
}

void stmt_block_close_recovered(yystype* result, const yystype* open, const yystype* close)
{
    // Marks the path count as undefined; stmt_function_path_count passes -1 on unchanged.
    result->paths = -1.0F;
    stmt_flags_clear(result);
    close_block(result, open, close, nullptr);
}

} // namespace fen
