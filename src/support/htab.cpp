/*
 * Maps string or pointer keys to values through an array of buckets, each holding a chain of
 * entries. Insertion, replacement, lookup and removal pick the bucket with the table's own hash
 * function, and find_link hands back the link to a matching entry so that removal can unhook it in
 * place. String keys are duplicated on insertion and belong to the table; values stay the caller's
 * until htab_free passes them to its callback. The walk of htab_first and htab_next lives in one
 * shared variable, so starting a walk ends the previous one.
 */
#include "support/htab.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/err.h"
#include "support/mem.h"
#include "support/primes.h"

namespace fen {

namespace {

FEN_POOL(htab_entry_pool, HashEntry, 1000);
FEN_POOL(htab_pool, HashTable, 5);

// The one program-wide iteration.
struct HashIteration {
    // Borrowed from the table by htab_first, so the table must stay unchanged and alive until the
    // walk ends.
    HashEntry** buckets = nullptr;
    int32_t bucket_count = 0;
    int32_t next_bucket = 0;
    HashEntry* current = nullptr;
};
HashIteration iteration;

bool string_keys(const HashTable* table) {
    return table->key_kind == HTAB_STRING_KEYS;
}

// Identity decides pointer keys and also matches two null keys; a null never reaches strcmp.
bool keys_match(const HashTable* table, const void* stored, const void* key) {
    if (stored == key) return true;
    return string_keys(table) && stored && key &&
           std::strcmp(static_cast<const char*>(stored), static_cast<const char*>(key)) == 0;
}

// Null for a table without buckets, which callers take as "no entry" or "cannot insert".
HashEntry** bucket_of(const HashTable* table, const void* key) {
    if (table->bucket_count <= 0 || !table->buckets) return nullptr;
    return &table->buckets[table->hash(key, static_cast<uint32_t>(table->bucket_count))];
}

// The link that points at the key's newest entry, or none.
HashEntry** find_link(const HashTable* table, const void* key) {
    HashEntry** link = bucket_of(table, key);
    if (!link) return nullptr;
    // link is the bucket slot for the first entry and the predecessor's next after that, so
    // writing through it unhooks the entry without a separate predecessor.
    for (; *link; link = &(*link)->next) {
        if (keys_match(table, (*link)->key, key)) return link;
    }
    return nullptr;
}

// The load factor loses its fraction first: 2.0 and 2.9 both give 22 for 11 buckets. The product
// is formed in 64 bits, then capped.
int32_t threshold_for(double load_factor, int32_t bucket_count) {
    const int64_t threshold = static_cast<int64_t>(std::trunc(load_factor)) * bucket_count;
    return threshold > INT32_MAX ? INT32_MAX : static_cast<int32_t>(threshold);
}

void release_entry(HashTable* table, HashEntry* entry, bool free_key) {
    if (free_key && string_keys(table)) std::free(const_cast<void*>(entry->key));
    pool_free(&htab_entry_pool, entry);
}

// next_bucket already points past the bucket returned here, so the scan can resume once that chain
// ends. A stored null value looks like the end of the walk.
void* iteration_scan() {
    while (iteration.next_bucket < iteration.bucket_count) {
        iteration.current = iteration.buckets[iteration.next_bucket++];
        if (iteration.current) return iteration.current->value;
    }
    iteration.current = nullptr;
    return nullptr;
}

} // namespace

// A count of 0 or less gives a table without buckets and a threshold of 0, so the first insertion
// tries to grow it.
HashTable* htab_new(int32_t bucket_count) {
    HashTable* table = pool_new<HashTable>(htab_pool);
    if (!table) return nullptr;
    if (bucket_count > 0) {
        table->buckets = static_cast<HashEntry**>(mem_zeroed(static_cast<size_t>(bucket_count), sizeof(HashEntry*)));
        if (!table->buckets) {
            pool_free(&htab_pool, table);
            return nullptr;
        }
        table->bucket_count = bucket_count;
    }
    table->key_kind = HTAB_STRING_KEYS;
    table->load_factor = 2.0;
    table->threshold = threshold_for(table->load_factor, table->bucket_count);
    table->hash = htab_hash_string;
    return table;
}

// Any other kind would leave keys that no lookup matches: it is refused.
int32_t htab_set_key_kind(HashTable* table, int32_t kind) {
    // Belongs before the first insertion: entries already stored are not rehashed, and
    // release_entry would treat their keys as the new kind.
    if (kind == HTAB_STRING_KEYS)
        table->hash = htab_hash_string;
    else if (kind == HTAB_POINTER_KEYS)
        table->hash = htab_hash_pointer;
    else
        return table->key_kind;
    table->key_kind = kind;
    return kind;
}

void htab_grow(HashTable* table) {
    const int32_t size = primes_grow(&table->buckets, static_cast<uint32_t>(table->bucket_count),
                                     [&](const HashEntry* e, uint32_t n) { return table->hash(e->key, n); });
    // Size 0 stops htab_insert from trying again; a negative size changes nothing, so the next
    // insertion over the threshold makes another attempt.
    if (size == 0) table->no_grow = 1;
    if (size <= 0) return;
    table->bucket_count = size;
    table->threshold = threshold_for(table->load_factor, size);
}

// Does not look for an equal key: a duplicate goes in front and hides the older entry until it is
// removed.
const void* htab_insert(HashTable* table, const void* key, void* value) {
    // Growth comes before the bucket is chosen, because the bucket depends on the count. With 10
    // buckets the threshold is 20, so the 21st insertion grows first.
    if (!table->no_grow && table->entry_count >= table->threshold) htab_grow(table);
    HashEntry** bucket = bucket_of(table, key);
    if (!bucket) return nullptr;
    const void* stored = key;
    if (string_keys(table) && key) {
        stored = strdup(static_cast<const char*>(key));
        if (!stored) {
            err_fatal("Insufficient memory allocation.");
            return nullptr;
        }
    }
    HashEntry* entry = pool_new<HashEntry>(htab_entry_pool);
    if (!entry) {
        // Only a copy made above is freed; for a pointer key or a null one, stored is the caller's
        // own key.
        if (stored != key) std::free(const_cast<void*>(stored));
        return nullptr;
    }
    entry->key = stored;
    entry->value = value;
    entry->next = *bucket;
    *bucket = entry;
    ++table->entry_count;
    return stored;
}

// Overwrites the value of the key's newest entry without releasing the old value, and keeps the
// stored key.
const void* htab_set(HashTable* table, const void* key, void* value) {
    if (HashEntry** link = find_link(table, key)) {
        (*link)->value = value;
        return (*link)->key;
    }
    return htab_insert(table, key, value);
}

void* htab_lookup(const HashTable* table, const void* key) {
    HashEntry** link = find_link(table, key);
    return link ? (*link)->value : nullptr;
}

// Finds the same bucket as htab_hash_string, which is the text hash modulo the bucket count: hash
// 100 with 11 buckets is bucket 1 either way.
void* htab_lookup_hashed(const HashTable* table, uint32_t text_hash, const char* key) {
    if (table->bucket_count <= 0 || !table->buckets) return nullptr;
    for (HashEntry* entry = table->buckets[text_hash % static_cast<uint32_t>(table->bucket_count)]; entry;
         entry = entry->next) {
        if (keys_match(table, entry->key, key)) return entry->value;
    }
    return nullptr;
}

// Tells a key stored with a null value from an absent one, which htab_lookup cannot.
int32_t htab_contains(const HashTable* table, const void* key) {
    return find_link(table, key) != nullptr;
}

// Takes out the newest entry only, so an older duplicate becomes visible again. The key pointer
// that htab_insert returned for a string is dead afterwards.
void* htab_remove(HashTable* table, const void* key) {
    HashEntry** link = find_link(table, key);
    if (!link) return nullptr;
    HashEntry* entry = *link;
    void* value = entry->value;
    *link = entry->next;
    release_entry(table, entry, true);
    --table->entry_count;
    return value;
}

int32_t htab_find_with(const HashTable* table, const void* key, HashValueFn callback, void* data) {
    if (table->key_kind != HTAB_STRING_KEYS && table->key_kind != HTAB_POINTER_KEYS) return 0;
    HashEntry** bucket = bucket_of(table, key);
    if (!bucket) return 0;
    // Duplicates are offered newest first. The entry's next is read after the callback, which
    // therefore must not remove that entry.
    for (HashEntry* e = *bucket; e; e = e->next) {
        if (!keys_match(table, e->key, key)) continue;
        if (int32_t result = callback(e->value, data)) return result;
    }
    return 0;
}

void* htab_first(const HashTable* table) {
    iteration.buckets = table->buckets;
    iteration.bucket_count = table->buckets ? table->bucket_count : 0;
    iteration.next_bucket = 0;
    iteration.current = nullptr;
    return iteration_scan();
}

void* htab_next() {
    if (iteration.current && iteration.current->next) {
        iteration.current = iteration.current->next;
        return iteration.current->value;
    }
    return iteration_scan();
}

// Keeps its place in local variables, so it can run inside another walk.
void htab_foreach(const HashTable* table, HashVisitFn callback, void* data) {
    for (int32_t i = 0; table->buckets && i < table->bucket_count; ++i) {
        for (HashEntry* e = table->buckets[i]; e; e = e->next) callback(e->value, data);
    }
}

void htab_print_keys(const HashTable* table) {
    for (int32_t i = 0; table->buckets && i < table->bucket_count; ++i) {
        for (HashEntry* e = table->buckets[i]; e; e = e->next) {
            if (string_keys(table))
                std::printf("%s\n", e->key ? static_cast<const char*>(e->key) : "");
            else
                std::printf("%p\n", e->key);
        }
    }
}

// Keeps the buckets and the threshold for reuse and leaves the values alone. With free_keys 0 the
// string copies stay allocated for whoever holds the pointers from htab_insert.
void htab_clear(HashTable* table, int32_t free_keys) {
    for (int32_t i = 0; table->buckets && i < table->bucket_count; ++i) {
        for (HashEntry* e = table->buckets[i]; e;) {
            // Read before the release, which may reuse or free the entry's memory.
            HashEntry* next = e->next;
            release_entry(table, e, free_keys != 0);
            e = next;
        }
        table->buckets[i] = nullptr;
    }
    table->entry_count = 0;
}

void htab_free(HashTable* table, DestroyFn destroy_value) {
    if (!table) return;
    for (int32_t i = 0; table->buckets && i < table->bucket_count; ++i) {
        for (HashEntry* e = table->buckets[i]; e;) {
            HashEntry* next = e->next;
            if (destroy_value && e->value) destroy_value(e->value);
            release_entry(table, e, true);
            e = next;
        }
    }
    std::free(table->buckets);
    pool_free(&htab_pool, table);
}

uint32_t htab_hash_text(const char* text) {
    uint32_t h = 0;
    for (const char* p = text; p && *p; ++p) {
        // Bytes from 0x80 up count as negative.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        // Folds the top four bits into bits 4 to 7 and clears them, so h stays below 2^28 and the
        // next shift loses nothing. A first byte 0xFF gives 0xFFFFFFFF, which becomes 0x0FFFFF0F.
        if (const uint32_t top = h & 0xF0000000u) h = (h & 0x0FFFFFFFu) ^ (top >> 24);
    }
    return h;
}

// "ab" hashes to 97 * 16 + 98 = 1650, which is bucket 5 of 7. Null and empty texts both land in
// bucket 0.
uint32_t htab_hash_string(const void* key, uint32_t bucket_count) {
    return bucket_count ? htab_hash_text(static_cast<const char*>(key)) % bucket_count : 0;
}

// Drops the lowest address bit: 0x1000 becomes 2048, bucket 2 of 11. Addresses that differ only in
// that bit share a bucket but remain separate keys.
uint32_t htab_hash_pointer(const void* key, uint32_t bucket_count) {
    return bucket_count ? static_cast<uint32_t>((reinterpret_cast<uintptr_t>(key) >> 1) % bucket_count) : 0;
}

} // namespace fen
