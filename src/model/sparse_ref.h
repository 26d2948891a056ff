// References that most objects of a class leave empty (a type's qualifiers,
// a statement's labels) are kept beside the objects instead of in them: one
// table per such field maps an object to its reference, so that the field
// costs memory only where it is set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/arena.h"

namespace fen {

struct SparseEntry {
    Ref<void> object; // none: a free slot
    Ref<void> value;
};

// Open addressing with linear probes; at most 7 of 10 slots are taken.
struct SparseRefs {
    SparseEntry* slots;
    uint32_t slot_count; // a power of two, or 0
    uint32_t count;
};

// The object's reference, none when it has none.
void* sparse_get(const SparseRefs* table, const void* object);
// Sets it; none takes the object out of the table.
void sparse_set(SparseRefs* table, const void* object, void* value);
// The reference, and the object out of the table (it is being deleted).
void* sparse_take(SparseRefs* table, const void* object);

} // namespace fen
