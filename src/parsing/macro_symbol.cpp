/*
 * Makes the model objects for announced macros. macro_symbol_new comes first, since
 * macro_function_new copies that symbol's place to the scope and to each parameter. Both need the
 * unit scope that unit_begin sets.
 */
#include "parsing/macro_symbol.h"

#include "model/model.h"
#include "parsing/scope.h"
#include "preprocessor/pp_input.h"

namespace fen {

SymbolMacro* macro_symbol_new(const char* name) {
    SymbolMacro* symbol = SymbolMacro_new();
    Symbol_set_name(symbol, name);
    // The place is wherever the preprocessor stands now, so the call must come while it is at the
    // macro.
    Origin_set_place(symbol, pp_current_file_object(), static_cast<uint32_t>(pp_current_line()));
    Symbol_link_definedIn(symbol, sema.unit_scope);
    return symbol;
}

// The parameters are pushed from the last to the first, so the scope's
// symbol list reads in parameter order.
FunctionMacro* macro_function_new(SymbolMacro* macro, char** names, int count) {
    FunctionMacro* function = FunctionMacro_new();
    ScopeFunction* scope = ScopeFunction_new();
    Function_link_definedIn(function, sema.unit_scope);
    Function_link_symbol(function, macro);
    Function_link_scopeFunction(function, scope);
    Scope_link_superScope(scope, sema.unit_scope);
    Origin_place_like(scope, macro);
    // For names a, b the loop links b, then a; a count of 0 leaves the scope empty.
    for (int i = count - 1; i >= 0; --i) {
        SymbolVariable* parameter = SymbolVariable_new();
        Origin_place_like(parameter, macro);
        Symbol_set_name(parameter, names[i]);
        Scope_link_symbolDef(scope, parameter);
    }
    return function;
}

} // namespace fen
