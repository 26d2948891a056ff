// Typedef-name scopes: whether an identifier names a type at the parse
// position, which the lexer needs to tell NOM_DE_TYPE from IDENTIFICATEUR.
// They hold names only and are separate from the model's scopes. Slot 0 is
// the file scope; blocks nest in them as deep as the source nests them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fen {

struct HashTable;

inline constexpr int32_t TYPEDEF_FILE_BUCKETS = 1999;
inline constexpr int32_t TYPEDEF_INNER_BUCKETS = 31;

// What a scope's table maps a name to.
enum TypedefEntry : intptr_t {
    TYPEDEF_NAME = 1,
    TYPEDEF_HIDDEN = 2, // an ordinary identifier hiding an outer typedef name
};

struct TypedefScopeStack {
    std::vector<HashTable*> slots; // one a scope open, none until a name is entered
    int32_t top;
    int32_t depth; // scopes open above the file scope
};

extern TypedefScopeStack typedef_scopes;

// Per-file set-up (every slot emptied, a fresh file scope) and clean-up.
void typedef_scope_begin_file();
void typedef_scope_end_file();

void typedef_scope_push();
void typedef_scope_pop();
void typedef_scope_close();

// Both enter the lexer's last identifier when given no name.
const char* typedef_declare(const char* name);
const char* typedef_hide_last(const char* name);
// A name enters as soon as its declarator is read, before the declaration
// that holds it is complete. What entered since the last declarator was
// declared is kept when one is; a declaration that a syntax error cut short
// takes it back, so its unfinished declarator leaves the names as they were.
void typedef_keep_entered();
void typedef_take_back_entered();
int typedef_is_type_name(const char* name, size_t length);
inline int typedef_is_type_name(const char* name) {
    return typedef_is_type_name(name, std::strlen(name));
}

} // namespace fen
