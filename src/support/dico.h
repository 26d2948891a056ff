// Dico: dictionary from NUL-terminated keys to one-word values, stored as a
// character trie: 256 buckets by first byte (unsigned), and below each a tree
// whose children are sorted by character compared as signed bytes.
//
// The dictionary pointer itself marks "no value": dico_get returns it for a
// missing key, so it cannot be stored as a value.
#pragma once

#include <cstdint>

#include "support/cb.h"

namespace fen {

struct DqBuf;
struct Dico;

struct DicoNode {
    int8_t ch;
    DicoNode* next;  // next child of the same parent, sorted; none for a bucket node
    DicoNode* child; // first child
    void* value;     // the owning Dico when the node holds no value
};

// Returns the value to keep, or the dictionary to drop the value.
using DicoWalkFn = void* (*)(Dico* dico, void* value);
using DicoPrintFn = void (*)(void* value);

struct Dico {
    DicoNode* buckets[256];
    ReleaseFn free_value; // called with the address of a value that is dropped
    DqBuf* walk_key;      // the current key, only during dico_walk
};

// NULL selects cb_noop.
Dico* dico_new(ReleaseFn free_value);
// 1 when the value was stored; 0 when the key already had one (kept) or is empty.
int32_t dico_append(Dico* dico, const char* key, void* value);
// 0 when the key's node exists (the old value is not freed), 1 when it does not.
int32_t dico_set(Dico* dico, const char* key, void* value);
void* dico_get(Dico* dico, const char* key);
int32_t dico_contains(Dico* dico, const char* key);
// The key's node, whether it holds a value or not; none for the empty key.
DicoNode* dico_find_node(Dico* dico, const char* key);
// 0 when a value was removed, 1 when there was nothing to remove.
int32_t dico_remove(Dico* dico, const char* key);
// Visits every value in key order (first byte, then signed characters, a key
// before its extensions); the callback must not add or remove keys. Returns
// how many values were dropped.
int32_t dico_walk(Dico* dico, DicoWalkFn callback);
// During a walk, the key being visited; NULL outside a walk.
const char* dico_current_key(Dico* dico);
// Frees every node (the free callback on each value) and the root.
void dico_free(Dico** dico);
// "key -> value" lines on standard output in walk order; the print callback
// (may be NULL) is called on each value.
void dico_dump(Dico* dico, DicoPrintFn print);

} // namespace fen
