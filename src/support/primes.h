// The table of bucket counts through which hash tables grow.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "support/mem.h"

namespace fen {

inline constexpr int32_t PrimesTable[] = {
    0,       1,       3,        7,        15,       31,        61,        127,       251,        509,     1021,
    2039,    4093,    8191,     16381,    32749,    65521,     131071,    262139,    524287,     1048573, 2097143,
    4194301, 8388593, 16777213, 33554393, 67108859, 134217689, 268435399, 536870909, 1073741789,
};
inline constexpr int32_t PrimesTableLength = sizeof(PrimesTable) / sizeof(PrimesTable[0]);

// The first entry after the first one that is greater than current; 0 when none.
int32_t primes_next_size(int32_t current);

// Grows a chained table (entries linked through `next`) to the next size:
// the entries move to a new bucket array, each chain keeping its order (so a
// key's newest entry stays first), and the old array is freed. Returns the
// new size, 0 when there is no larger one, -1 when memory ran out.
template <class Entry, class HashOf>
int32_t primes_grow(Entry*** buckets, uint32_t bucket_count, HashOf hash_of) {
    const int32_t size = primes_next_size(static_cast<int32_t>(bucket_count));
    if (size == 0) return 0;
    auto** grown = static_cast<Entry**>(mem_zeroed(static_cast<size_t>(size), sizeof(Entry*)));
    if (!grown) return -1;
    // Collected in reverse, so that pushing at the heads restores each chain's order.
    Entry* reversed = nullptr;
    for (uint32_t i = 0; i < bucket_count; ++i) {
        for (Entry* e = (*buckets)[i]; e;) {
            Entry* next = e->next;
            e->next = reversed;
            reversed = e;
            e = next;
        }
    }
    while (reversed) {
        Entry* e = reversed;
        reversed = e->next;
        Entry** head = &grown[hash_of(e, static_cast<uint32_t>(size))];
        e->next = *head;
        *head = e;
    }
    std::free(*buckets);
    *buckets = grown;
    return size;
}

} // namespace fen
