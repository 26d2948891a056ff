// Walking the scope tree the way the rule commands name and localise objects.
#pragma once

#include "model/model_classes.h"

namespace fen {

// The nearest function scope from the scope upwards (a function scope is its own).
ScopeFunction* rule_enclosing_function_scope(Scope* scope);
// The 1-based position of child among parent's sub-scopes, from the head; 0 when absent.
int rule_sub_scope_position(Scope* parent, Scope* child);
// The n-th (1-based) sub-scope, or none.
Scope* rule_nth_sub_scope(Scope* scope, long n);
// The function's first symbol, or none.
SymbolFunction* rule_function_first_symbol(Function* function);

} // namespace fen
