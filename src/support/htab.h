// HashTable: the program's keyed map with string keys (copied) or pointer
// keys, chained buckets, growth through PrimesTable. A stored value 0 cannot
// be told from an absent key.
#pragma once

#include <cstdint>

#include "support/cb.h"

namespace fen {

enum HashKeyKind : int32_t {
    HTAB_STRING_KEYS = 1,
    HTAB_POINTER_KEYS = 2,
};

struct HashEntry {
    const void* key;
    void* value;
    HashEntry* next; // newer entries come first
};

struct HashTable {
    int32_t bucket_count;
    int32_t key_kind;
    int32_t no_grow;
    int32_t entry_count;
    int32_t threshold;
    double load_factor;
    HashFn hash;
    HashEntry** buckets; // none for 0 buckets
};

// Called on values: returns nonzero to stop (htab_find_with).
using HashValueFn = int (*)(void* value, void* data);
using HashVisitFn = void (*)(void* value, void* data);

HashTable* htab_new(int32_t bucket_count);
int32_t htab_set_key_kind(HashTable* table, int32_t kind);
const void* htab_insert(HashTable* table, const void* key, void* value);
const void* htab_set(HashTable* table, const void* key, void* value);
void* htab_lookup(const HashTable* table, const void* key);
// htab_lookup for a string-keyed table hashed by htab_hash_string, given the
// key's htab_hash_text: callers that ask several tables hash the key once.
void* htab_lookup_hashed(const HashTable* table, uint32_t text_hash, const char* key);
int32_t htab_contains(const HashTable* table, const void* key);
void* htab_remove(HashTable* table, const void* key);
int32_t htab_find_with(const HashTable* table, const void* key, HashValueFn callback, void* data);
void htab_grow(HashTable* table);

// One program-wide iteration at a time; no insertions or removals during it.
void* htab_first(const HashTable* table);
void* htab_next();
void htab_foreach(const HashTable* table, HashVisitFn callback, void* data);
void htab_print_keys(const HashTable* table);

void htab_clear(HashTable* table, int32_t free_keys);
void htab_free(HashTable* table, DestroyFn destroy_value);

// The string hash shared by HashTable and RecordSet, before the modulo.
uint32_t htab_hash_text(const char* text);
uint32_t htab_hash_string(const void* key, uint32_t bucket_count);
uint32_t htab_hash_pointer(const void* key, uint32_t bucket_count);

} // namespace fen
