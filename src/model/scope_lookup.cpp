/*
 * Looks a name up in the hash index of a global or translation-unit scope, where the caller's
 * predicate decides which entry of that name counts.
 */
#include "model/scope_lookup.h"

#include "support/htab.h"

namespace fen {

namespace {

struct IndexQuery {
    SymbolPredicate predicate;
    const char* name;
    Symbol* found;
};

// Returning 0 turns the entry down and leaves found null, so a name whose entries are all refused
// yields null.
int accept_indexed(void* value, void* data) {
    auto* query = static_cast<IndexQuery*>(data);
    auto* symbol = static_cast<Symbol*>(value);
    if (!query->predicate(symbol, query->name)) return 0;
    query->found = symbol;
    return 1;
}

} // namespace

HashTable* scope_symbol_index(const Scope* scope) {
    if (scope->kind == KIND_ScopeGlobal) return static_cast<const ScopeGlobal*>(scope)->index;
    if (scope->kind == KIND_ScopeTranslationUnit) return static_cast<const ScopeTranslationUnit*>(scope)->index;
    return nullptr;
}

Symbol* scope_index_find(const HashTable* index, SymbolPredicate predicate, const char* interned_name) {
    IndexQuery query{predicate, interned_name, nullptr};
    htab_find_with(index, interned_name, accept_indexed, &query);
    return query.found;
}

} // namespace fen
