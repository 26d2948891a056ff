#include "lexing/typedef_scope.h"

#include <bitset>
#include <cstring>

#include "lexing/lex.h"
#include "support/err.h"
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

size_t shape_of(const char* name, size_t length)
{
    const auto at = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(name[i])); };
    return ((at(0) * 131 + at(length > 0 ? length - 1 : 0)) * 67 + length) % ShapeBits;
}

void free_slot(int32_t slot)
{
    htab_free(typedef_scopes.slots[slot], nullptr);
    typedef_scopes.slots[slot] = nullptr;
}

void free_all_slots()
{
    for (int32_t slot = 0; slot < TYPEDEF_SCOPE_SLOTS; ++slot)
        free_slot(slot);
}

// A scope in which nothing is declared costs no table.
HashTable* innermost_table()
{
    HashTable*& table = typedef_scopes.slots[typedef_scopes.top];
    if (table == nullptr)
        table = htab_new(TYPEDEF_INNER_BUCKETS);
    return table;
}

// Without a name, the lexer's last identifier is meant.
const char* enter(const char* name, TypedefEntry entry)
{
    if (name == nullptr)
        name = lex_last_identifier();
    if (name == nullptr)
        return nullptr;
    entered_shapes.set(shape_of(name, std::strlen(name)));
    return static_cast<const char*>(htab_set(innermost_table(), name, reinterpret_cast<void*>(entry)));
}

} // namespace

// Tables left open by a parse that ended inside a block are freed here too.
void typedef_scope_begin_file()
{
    free_all_slots();
    entered_shapes.reset();
    typedef_scopes.top = 0;
    typedef_scopes.depth = 0;
    typedef_scopes.slots[0] = htab_new(TYPEDEF_FILE_BUCKETS);
}

void typedef_scope_end_file()
{
    free_all_slots();
    typedef_scopes.top = 0;
    typedef_scopes.depth = 0;
}

void typedef_scope_push()
{
    if (typedef_scopes.depth + 1 >= TYPEDEF_SCOPE_SLOTS) {
        lex_report(SEV_FATAL, "Too many nesting : unable to continue analysis");
        return;
    }
    ++typedef_scopes.depth;
    ++typedef_scopes.top;
    typedef_scopes.slots[typedef_scopes.top] = nullptr;
}

void typedef_scope_pop()
{
    if (typedef_scopes.depth == 0)
        return;
    --typedef_scopes.depth;
    free_slot(typedef_scopes.top);
    if (typedef_scopes.top > 0)
        --typedef_scopes.top;
}

void typedef_scope_close() { typedef_scope_pop(); }

const char* typedef_declare(const char* name) { return enter(name, TYPEDEF_NAME); }

const char* typedef_hide_last(const char* name) { return enter(name, TYPEDEF_HIDDEN); }

// The lexer asks this for every identifier: the name is hashed once for all
// the open scopes' tables.
int typedef_is_type_name(const char* name, size_t length)
{
    if (!entered_shapes.test(shape_of(name, length)))
        return 0;
    const uint32_t hash = htab_hash_text(name);
    for (int32_t slot = typedef_scopes.top; slot >= 0; --slot) {
        const HashTable* table = typedef_scopes.slots[slot];
        if (table == nullptr || table->entry_count == 0)
            continue;
        if (void* entry = htab_lookup_hashed(table, hash, name))
            return entry == reinterpret_cast<void*>(TYPEDEF_NAME);
    }
    return 0;
}

} // namespace fen
