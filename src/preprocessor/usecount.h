// Macro-use counting of option -cb: per use kind, a dictionary from the macro
// name to its list of UseCount records.
#pragma once

#include <cstdint>

namespace fen {

struct Dico;

enum UseKind : int32_t {
    USE_WITHOUT_ARGUMENTS = 3, // also an argument that ends with ','
    USE_WITH_ARGUMENTS = 5,    // also an argument that ends with ')'
    USE_NO_USER = 7,
};

struct UseCount {
    char* name; // NULL for the empty name
    int32_t kind;
    int16_t count; // saturates
};

struct UseCountSet {
    Dico* by_kind[3]; // kinds 3, 5, 7
};

void usecount_set_enabled(int enabled);
int usecount_enabled();

// The set of the current analyser call: made when the call starts (or at its
// first use), freed when it ends.
void usecount_init();
void usecount_free_all();
UseCountSet* usecount_set();
// The dictionary of a kind; the fatal "Counter type error." for another kind.
Dico* usecount_dico(UseCountSet* set, int kind);

void usecount_add(UseCountSet* set, int kind, const char* name, int enabled);

// List callbacks of UseCount records.
int usecount_equal(const void* a, const void* b);
int usecount_match(const UseCount* record, const char* name, int32_t kind);
// A pool copy with its own name.
void* usecount_copy(void* record);
void usecount_clear(UseCount* record);
void usecount_free(void* record);

} // namespace fen
