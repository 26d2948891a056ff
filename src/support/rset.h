// RecordSet: a hashed set of records whose first field is a pointer to a
// NUL-terminated name, one SList per bucket. The buckets grow through the
// table of sizes once the records reach twice their number, so finding one
// record costs the same however many the set holds.
#pragma once

#include <cstdint>

#include "support/cb.h"
#include "support/slist.h"

namespace fen {

struct RecordSet {
    int32_t bucket_count;
    SList** buckets; // one list or none per bucket; no array for 0 buckets
    HashFn hash;     // (record, bucket count)
    EqualFn equal;   // (record, probe)
    DestroyFn destroy;
    int32_t record_count;
};

RecordSet* rset_new(int32_t bucket_count);
void rset_set_cmp(RecordSet* set, EqualFn equal);
void rset_set_hash(RecordSet* set, HashFn hash);
void rset_set_destructor(RecordSet* set, DestroyFn destroy);

void rset_add(RecordSet* set, void* record);
void* rset_find(const RecordSet* set, const void* probe);
void* rset_find_key(const RecordSet* set, const char* name);
// Removes that very record without freeing it; the number of cells removed.
int32_t rset_remove(RecordSet* set, const void* record);

void rset_clear(RecordSet* set);
// Both clear the caller's variable; only rset_free_all frees the records.
void rset_free(RecordSet** set);
void rset_free_all(RecordSet** set);

uint32_t rset_hash_name(const void* record, uint32_t bucket_count);
uint32_t rset_hash_string(const void* text, uint32_t bucket_count);

} // namespace fen
