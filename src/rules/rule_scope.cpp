/*
 * Climbs the tree through superScope and steps along the sub-scopes through next_subScope; the
 * position and n-th functions undo each other, so a child at position 3 is also the third
 * sub-scope.
 */
#include "rules/rule_scope.h"

#include "model/model.h"

namespace fen {

ScopeFunction* rule_enclosing_function_scope(Scope* scope) {
    for (; scope; scope = scope->superScope)
        if (scope->kind == KIND_ScopeFunction) return static_cast<ScopeFunction*>(scope);
    return nullptr;
}

int rule_sub_scope_position(Scope* parent, Scope* child) {
    int position = 1;
    for (Scope* sub = parent->subScope; sub; sub = sub->next_subScope, ++position)
        if (sub == child) return position;
    return 0;
}

Scope* rule_nth_sub_scope(Scope* scope, long n) {
    // An n below 1 gives none, as does one past the end.
    Scope* sub = n >= 1 ? scope->subScope : nullptr;
    for (long i = 1; sub && i < n; ++i) sub = sub->next_subScope;
    return sub;
}

SymbolFunction* rule_function_first_symbol(Function* function) {
    return function ? function->symbol : nullptr;
}

} // namespace fen
