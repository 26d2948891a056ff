// A name index beside the symbol list of a scope without an index of its
// own (block, function and structure scopes), so that a scope with many
// symbols answers a lookup without walking its whole list. Made for a scope
// once one lookup has walked a long list; dropped with the unit.
#pragma once

#include <cstdint>

#include "parsing/scope.h"

namespace fen {

// 1 when the predicate accepted a symbol of the scope, in list order (the
// newest first), as a walk of the list would; the scope's symbols are only
// ever pushed onto the front of its list.
int32_t scope_index_lookup(Scope* scope, SymbolPredicate predicate, const char* interned_name);

// Forgets every index (the scopes stay as they are).
void scope_index_reset();

} // namespace fen
