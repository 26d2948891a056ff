// A name's lookup in the name index that the global and the translation-unit
// scopes keep beside their symbol lists (Scope_add_symbolDef fills it). Other
// scopes keep none: the parser walks or caches their lists on its own.
#pragma once

#include <cstdint>

#include "model/model_attr.h"
#include "model/model_classes.h"

namespace fen {

struct HashTable;

// 1 accepts the symbol, which has the name the lookup was given.
using SymbolPredicate = int32_t (*)(Symbol* symbol, const char* interned_name);

// A predicate that accepts the symbols of one kind.
template <uint32_t Kind>
int32_t symbol_is(Symbol* symbol, const char* interned_name) {
    return symbol->kind == Kind && Symbol_get_name_string(symbol) == interned_name;
}

// Null for a scope that keeps no index, or whose index went with its unit.
HashTable* scope_symbol_index(const Scope* scope);
// The symbol of the name that the predicate accepted first (index not null);
// null for none.
Symbol* scope_index_find(const HashTable* index, SymbolPredicate predicate, const char* interned_name);

} // namespace fen
