/*
 * Narrows lookups in the global scope with a set of symbol pointers: unit_names_declare fills it,
 * and match_declared_here turns down a symbol outside it before its name is compared.
 */
#include "parsing/unit_names.h"

#include <unordered_set>

#include "model/model.h"
#include "parsing/scope.h"

namespace fen {

namespace {

std::unordered_set<const Symbol*> declared_here;

int32_t match_declared_here(Symbol* symbol, const char* name) {
    return declared_here.count(symbol) != 0 && symbol_match_program(symbol, name);
}

} // namespace

void unit_names_declare(Symbol* symbol) {
    // Null and symbols defined in any other scope are ignored.
    if (symbol != nullptr && symbol->definedIn == model_builtins.scope_global) declared_here.insert(symbol);
}

Symbol* unit_names_find(const char* interned_name) {
    return scope_lookup(model_builtins.scope_global, match_declared_here, interned_name) ? sema.found_ordinary
                                                                                         : nullptr;
}

void unit_names_reset() {
    declared_here.clear();
}

} // namespace fen
