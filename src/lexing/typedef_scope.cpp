#include "lexing/typedef_scope.h"

#include <bitset>
#include <cstring>
#include <string>
#include <vector>

#include "lexing/lex.h"
#include "support/htab.h"

namespace fen {

TypedefScopeStack typedef_scopes;

namespace {

// Every name entered since the file began marks one bit chosen by its length
// and its first and last characters; names leave the tables with their scope
// but keep their mark. An identifier whose bit is clear is no typedef name:
// most are turned away so, without hashing them.
constexpr size_t ShapeBits = size_t{1} << 16;
std::bitset<ShapeBits> entered_shapes;

// Which scope a slot holds: one number for every scope opened in the file.
std::vector<uint64_t> scope_serials;
uint64_t scopes_opened;

size_t shape_of(const char* name, size_t length) {
    const auto at = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(name[i])); };
    return ((at(0) * 131 + at(length > 0 ? length - 1 : 0)) * 67 + length) % ShapeBits;
}

void free_slot(int32_t slot) {
    htab_free(typedef_scopes.slots[slot], nullptr);
    typedef_scopes.slots[slot] = nullptr;
}

void free_all_slots() {
    for (int32_t slot = 0; slot < static_cast<int32_t>(typedef_scopes.slots.size()); ++slot) free_slot(slot);
    typedef_scopes.slots.assign(1, nullptr);
    scope_serials.assign(1, 0);
}

// A scope in which nothing is declared costs no table.
HashTable* innermost_table() {
    HashTable*& table = typedef_scopes.slots[typedef_scopes.top];
    if (table == nullptr) table = htab_new(TYPEDEF_INNER_BUCKETS);
    return table;
}

// A name entered and not yet kept: the scope it went into and what that
// scope's table held for it before (nothing, or the entry it replaced).
struct Entered {
    int32_t slot;
    uint64_t serial;
    std::string name;
    void* before;
};
std::vector<Entered> unkept;

// Without a name, the lexer's last identifier is meant.
const char* enter(const char* name, TypedefEntry entry) {
    if (name == nullptr) name = lex_last_identifier();
    if (name == nullptr) return nullptr;
    entered_shapes.set(shape_of(name, std::strlen(name)));
    HashTable* table = innermost_table();
    unkept.push_back({typedef_scopes.top, scope_serials[typedef_scopes.top], name, htab_lookup(table, name)});
    return static_cast<const char*>(htab_set(table, name, reinterpret_cast<void*>(entry)));
}

} // namespace

// Tables left open by a parse that ended inside a block are freed here too.
void typedef_scope_begin_file() {
    free_all_slots();
    unkept.clear();
    entered_shapes.reset();
    typedef_scopes.top = 0;
    typedef_scopes.depth = 0;
    typedef_scopes.slots[0] = htab_new(TYPEDEF_FILE_BUCKETS);
}

void typedef_scope_end_file() {
    free_all_slots();
    unkept.clear();
    typedef_scopes.top = 0;
    typedef_scopes.depth = 0;
}

void typedef_scope_push() {
    ++typedef_scopes.depth;
    ++typedef_scopes.top;
    const size_t top = static_cast<size_t>(typedef_scopes.top);
    if (typedef_scopes.slots.size() <= top) {
        typedef_scopes.slots.resize(top + 1, nullptr);
        scope_serials.resize(top + 1, 0);
    }
    typedef_scopes.slots[top] = nullptr;
    scope_serials[top] = ++scopes_opened;
}

void typedef_scope_pop() {
    if (typedef_scopes.depth == 0) return;
    --typedef_scopes.depth;
    free_slot(typedef_scopes.top);
    if (typedef_scopes.top > 0) --typedef_scopes.top;
}

void typedef_scope_close() {
    typedef_scope_pop();
}

const char* typedef_declare(const char* name) {
    return enter(name, TYPEDEF_NAME);
}

const char* typedef_hide_last(const char* name) {
    return enter(name, TYPEDEF_HIDDEN);
}

void typedef_keep_entered() {
    unkept.clear();
}

// A scope closed since the name entered took its table with it.
void typedef_take_back_entered() {
    for (auto entered = unkept.rbegin(); entered != unkept.rend(); ++entered) {
        const bool open = entered->slot <= typedef_scopes.top && scope_serials[entered->slot] == entered->serial;
        HashTable* table = open ? typedef_scopes.slots[entered->slot] : nullptr;
        if (table == nullptr) continue;
        if (entered->before != nullptr)
            htab_set(table, entered->name.c_str(), entered->before);
        else
            htab_remove(table, entered->name.c_str());
    }
    unkept.clear();
}

// The lexer asks this for every identifier: the name is hashed once for all
// the open scopes' tables.
int typedef_is_type_name(const char* name, size_t length) {
    if (!entered_shapes.test(shape_of(name, length))) return 0;
    const uint32_t hash = htab_hash_text(name);
    for (int32_t slot = typedef_scopes.top; slot >= 0; --slot) {
        const HashTable* table = typedef_scopes.slots[slot];
        if (table == nullptr || table->entry_count == 0) continue;
        if (void* entry = htab_lookup_hashed(table, hash, name)) return entry == reinterpret_cast<void*>(TYPEDEF_NAME);
    }
    return 0;
}

} // namespace fen
