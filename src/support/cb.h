// Callback types shared by the containers, and the default callbacks.
#pragma once

#include <cstdint>

namespace fen {

// Nonzero when a and b are equal (for lists: a is the element, b the key).
using EqualFn = int (*)(const void* a, const void* b);
// Nonzero when a comes before b.
using OrderFn = int (*)(const void* a, const void* b);
// Nonzero when the element satisfies the predicate.
using PredicateFn = int (*)(const void* element);
// Disposes of an element (SList, RecordSet, HashTable values).
using DestroyFn = void (*)(void* element);
// Drops an element given the address of the slot holding it (Stack, List, DList, Dico).
using ReleaseFn = void (*)(void** slot);
// Returns a copy of an element.
using CopyFn = void* (*)(void* element);
// Bucket index of a key among bucket_count buckets.
using HashFn = uint32_t (*)(const void* key, uint32_t bucket_count);

void cb_noop(void** slot);
int cb_same(const void* a, const void* b);
void* cb_identity(void* element);
int cb_false(const void* element);

} // namespace fen
