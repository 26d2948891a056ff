#include "parsing/scope_index.h"

#include <unordered_map>
#include <vector>

#include "model/model.h"

namespace fen {

namespace {

// Shorter lists are walked: an index would cost more than it saves.
constexpr int32_t kWalkLimit = 16;

struct NameIndex {
    Symbol* head = nullptr;                           // the list head when last brought up to date
    std::unordered_map<const char*, Symbol*> newest;  // per name its newest symbol
    std::unordered_map<const Symbol*, Symbol*> older; // the next older symbol of the same name
    std::vector<Symbol*> unnamed;                     // symbols that had no name when indexed
};

std::unordered_map<const Scope*, NameIndex> indexes;

void add_newer(NameIndex& index, Symbol* symbol) {
    if (Symbol_get_name_string(symbol) == nullptr) {
        index.unnamed.push_back(symbol);
        return;
    }
    auto [slot, fresh] = index.newest.try_emplace(Symbol_get_name_string(symbol), symbol);
    if (!fresh) {
        index.older.emplace(symbol, slot->second);
        slot->second = symbol;
    }
}

// Takes in the symbols pushed since the last update, oldest first.
void bring_up_to_date(NameIndex& index, Scope* scope) {
    std::vector<Symbol*> pushed;
    for (Symbol* symbol = scope->symbolDef; symbol != index.head; symbol = symbol->next_symbolDef)
        pushed.push_back(symbol);
    for (auto it = pushed.rbegin(); it != pushed.rend(); ++it) add_newer(index, *it);
    index.head = scope->symbolDef;
}

// -1 when the list is longer than the walk limit and holds no match in its
// first symbols.
int32_t walk_short_list(Scope* scope, SymbolPredicate predicate, const char* name) {
    int32_t walked = 0;
    for (Symbol* symbol = scope->symbolDef; symbol != nullptr; symbol = symbol->next_symbolDef) {
        if (predicate(symbol, name)) return 1;
        if (++walked == kWalkLimit && symbol->next_symbolDef != nullptr) return -1;
    }
    return 0;
}

int32_t walk_list(Scope* scope, SymbolPredicate predicate, const char* name) {
    for (Symbol* symbol = scope->symbolDef; symbol != nullptr; symbol = symbol->next_symbolDef)
        if (predicate(symbol, name)) return 1;
    return 0;
}

} // namespace

int32_t scope_index_lookup(Scope* scope, SymbolPredicate predicate, const char* interned_name) {
    auto found = indexes.find(scope);
    if (found == indexes.end()) {
        const int32_t walked = walk_short_list(scope, predicate, interned_name);
        if (walked >= 0) return walked;
        found = indexes.try_emplace(scope).first;
    }
    NameIndex& index = found->second;
    bring_up_to_date(index, scope);
    // A symbol named after it was indexed keeps the list's order only in a walk.
    for (const Symbol* symbol : index.unnamed)
        if (Symbol_get_name_string(symbol) == interned_name) return walk_list(scope, predicate, interned_name);
    auto named = index.newest.find(interned_name);
    for (Symbol* symbol = named != index.newest.end() ? named->second : nullptr; symbol != nullptr;) {
        if (predicate(symbol, interned_name)) return 1;
        auto next = index.older.find(symbol);
        symbol = next != index.older.end() ? next->second : nullptr;
    }
    return 0;
}

void scope_index_reset() {
    indexes.clear();
}

} // namespace fen
