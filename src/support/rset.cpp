/*
 * A hash set of record pointers: an array of buckets, each a list made when its first record
 * arrives. Adding, finding and removing all pick the bucket through the set's hash and leave
 * comparing to the list. The hash, comparison and destructor can be replaced, but hash and
 * destructor must be chosen before records are added. Growth re-hashes the records into a larger
 * array.
 */
#include "support/rset.h"

#include <cstdlib>

#include "support/htab.h"
#include "support/mem.h"
#include "support/primes.h"

namespace fen {

namespace {

FEN_POOL(rset_pool, RecordSet, 1);

// The bucket list of a record, or none (always none with 0 buckets).
SList** bucket_of(const RecordSet* set, const void* record) {
    if (set->bucket_count <= 0) return nullptr;
    return &set->buckets[set->hash(record, static_cast<uint32_t>(set->bucket_count))];
}

// Empties the slots as well, so the array can be filled again after rset_clear.
void free_buckets(RecordSet* set, bool free_records) {
    for (int32_t i = 0; i < set->bucket_count; ++i) {
        if (free_records)
            slist_free_all(set->buckets[i]);
        else
            slist_free(set->buckets[i]);
        set->buckets[i] = nullptr;
    }
}

// The list takes the set's comparison and destructor as they are now; a destructor set later does
// not reach it.
SList* new_bucket(const RecordSet* set) {
    SList* bucket = slist_new(set->equal);
    if (bucket) slist_set_destructor(bucket, set->destroy);
    return bucket;
}

// Records keep their order within a bucket, so of two equal records the
// first added is still found first.
void grow(RecordSet* set) {
    const int32_t size = primes_next_size(set->bucket_count);
    // At the largest size the set stays as it is and its lists just get longer.
    if (size == 0) return;
    auto** grown = static_cast<SList**>(mem_zeroed(static_cast<size_t>(size), sizeof(SList*)));
    if (!grown) return;
    for (int32_t i = 0; i < set->bucket_count; ++i) {
        SList* old = set->buckets[i];
        for (SListCell* cell = old ? old->head : nullptr; cell; cell = cell->next) {
            // The hash must return an index below the bucket count it is given, here the new one.
            SList*& bucket = grown[set->hash(cell->element, static_cast<uint32_t>(size))];
            if (!bucket && !(bucket = new_bucket(set))) return;
            slist_append(bucket, cell->element);
        }
        // Frees the old list but not its records, which the new lists now hold.
        slist_free(old);
    }
    std::free(set->buckets);
    set->buckets = grown;
    set->bucket_count = size;
}

void free_set(RecordSet** set, bool free_records) {
    if (!set || !*set) return;
    free_buckets(*set, free_records);
    std::free((*set)->buckets);
    pool_free(&rset_pool, *set);
    *set = nullptr;
}

} // namespace

RecordSet* rset_new(int32_t bucket_count) {
    RecordSet* set = pool_new<RecordSet>(rset_pool);
    if (!set) return nullptr;
    if (bucket_count > 0) {
        set->buckets = static_cast<SList**>(mem_zeroed(static_cast<size_t>(bucket_count), sizeof(SList*)));
        if (!set->buckets) {
            pool_free(&rset_pool, set);
            return nullptr;
        }
        set->bucket_count = bucket_count;
    }
    // These defaults expect records that begin with a pointer to their name and that free can
    // release.
    set->hash = rset_hash_name;
    set->equal = slist_equal_names;
    set->destroy = std::free;
    return set;
}

// Lists keep a comparison of their own, so those already made must be told too.
void rset_set_cmp(RecordSet* set, EqualFn equal) {
    set->equal = equal;
    for (int32_t i = 0; i < set->bucket_count; ++i) {
        if (set->buckets[i]) slist_set_equal(set->buckets[i], equal);
    }
}

// Records already added are not moved, so under a different hash they could no longer be found.
void rset_set_hash(RecordSet* set, HashFn hash) {
    set->hash = hash;
}

void rset_set_destructor(RecordSet* set, DestroyFn destroy) {
    set->destroy = destroy;
}

void rset_add(RecordSet* set, void* record) {
    SList** bucket = bucket_of(set, record);
    // A set of 0 buckets has no bucket array to hold the record.
    if (!mem_given(bucket)) return;
    if (!*bucket && !(*bucket = new_bucket(set))) return;
    slist_append(*bucket, record);
    // Grows at an average of two records a bucket: with 3 buckets, the sixth record takes the set
    // to 7.
    if (++set->record_count >= 2 * set->bucket_count) grow(set);
}

void* rset_find(const RecordSet* set, const void* probe) {
    SList** bucket = bucket_of(set, probe);
    return bucket && *bucket ? slist_find(*bucket, probe) : nullptr;
}

void* rset_find_key(const RecordSet* set, const char* name) {
    // Stands in for a record whose first member is its name. A hash or comparison that reads past
    // that member cannot be used with this lookup.
    struct {
        const char* name;
    } probe{name};
    return rset_find(set, &probe);
}

// Removes every record equal to the given one, not just the first, and returns how many went.
int32_t rset_remove(RecordSet* set, const void* record) {
    SList** bucket = bucket_of(set, record);
    if (!bucket || !*bucket) return 0;
    int32_t removed = 0;
    while (slist_remove(*bucket, record)) ++removed;
    set->record_count -= removed;
    return removed;
}

// Keeps the bucket array at its grown size and leaves the records themselves to the caller.
void rset_clear(RecordSet* set) {
    free_buckets(set, false);
    set->record_count = 0;
}

void rset_free(RecordSet** set) {
    free_set(set, false);
}

void rset_free_all(RecordSet** set) {
    free_set(set, true);
}

// Reads the record's first member as the name pointer, so that member must come first in the
// record type.
uint32_t rset_hash_name(const void* record, uint32_t bucket_count) {
    return rset_hash_string(*static_cast<const char* const*>(record), bucket_count);
}

uint32_t rset_hash_string(const void* text, uint32_t bucket_count) {
    return htab_hash_string(text, bucket_count);
}

} // namespace fen
