#include "model/sparse_ref.h"

#include <cstdlib>

#include "support/mem.h"

namespace fen {

namespace {

uint32_t slot_of(const SparseRefs* table, uintptr_t key) {
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15u) >> 32) & (table->slot_count - 1);
}

uintptr_t key_of(const void* object) {
    Ref<void> ref;
    ref = const_cast<void*>(object);
    return ref.bits();
}

// The slot that holds the key, or the free slot where it would go.
uint32_t find(const SparseRefs* table, uintptr_t key) {
    uint32_t i = slot_of(table, key);
    for (uintptr_t held; (held = table->slots[i].object.bits()) != 0 && held != key;)
        i = (i + 1) & (table->slot_count - 1);
    return i;
}

void grow(SparseRefs* table) {
    SparseEntry* old = table->slots;
    const uint32_t old_count = table->slot_count;
    table->slot_count = old_count ? 2 * old_count : 64;
    table->slots = static_cast<SparseEntry*>(mem_zeroed(table->slot_count, sizeof(SparseEntry)));
    for (uint32_t i = 0; i < old_count; ++i)
        if (const uintptr_t key = old[i].object.bits()) table->slots[find(table, key)] = old[i];
    std::free(old);
}

// Takes slot i out, moving the entries after it back so that no search stops short.
void erase(SparseRefs* table, uint32_t i) {
    const uint32_t mask = table->slot_count - 1;
    for (uint32_t j = (i + 1) & mask; table->slots[j].object.bits() != 0; j = (j + 1) & mask) {
        const uint32_t home = slot_of(table, table->slots[j].object.bits());
        // Entry j may move to i when its home is not in the run (i, j].
        if (((j - home) & mask) >= ((j - i) & mask)) {
            table->slots[i] = table->slots[j];
            i = j;
        }
    }
    table->slots[i] = SparseEntry{};
    --table->count;
}

} // namespace

void* sparse_get(const SparseRefs* table, const void* object) {
    if (table->count == 0) return nullptr;
    return table->slots[find(table, key_of(object))].value.get();
}

void sparse_set(SparseRefs* table, const void* object, void* value) {
    if (!value) {
        sparse_take(table, object);
        return;
    }
    if (10 * (table->count + 1) > 7 * table->slot_count) grow(table);
    SparseEntry& entry = table->slots[find(table, key_of(object))];
    if (entry.object.bits() == 0) {
        entry.object = const_cast<void*>(object);
        ++table->count;
    }
    entry.value = value;
}

void* sparse_take(SparseRefs* table, const void* object) {
    if (table->count == 0) return nullptr;
    const uint32_t i = find(table, key_of(object));
    void* value = table->slots[i].value.get();
    if (value) erase(table, i);
    return value;
}

} // namespace fen
