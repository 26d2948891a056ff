// StrPool: the string intern table; one stored copy per distinct text, so
// interned names compare by pointer.
#pragma once

#include <cstdint>

namespace fen {

// One slot of the open-addressed table: hash and length beside the text, so
// a probe reads the stored text only when it can be the one looked for.
struct StrPoolSlot {
    uint32_t hash;
    uint32_t length;
    const char* text; // none: the slot is free
};

struct StrPoolChunk;

// The texts are laid out one after the other in chunks, in the order they
// were made: the names of one header, met again in that order, share lines of
// the cache instead of each standing in a block of its own.
struct StrPool {
    uint32_t slot_count; // a power of two, or 0 before the first text
    uint32_t entry_count;
    StrPoolSlot* slots;
    StrPoolChunk* chunks; // the newest first
    char* free_at;        // the unused end of the newest chunk
    char* chunk_end;
};

inline constexpr uint32_t StrPoolGlobalSlots = 32768;

// The slot count is rounded up to a power of two.
StrPool* strpool_new(uint32_t slot_count);
// A nullptr pool means the global one, made on first use.
const char* strpool_intern(StrPool* pool, const char* text);
// Clears the caller's variable; a null pool does nothing.
void strpool_free(StrPool** pool);
void strpool_free_global();

} // namespace fen
