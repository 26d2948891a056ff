// StrPool: the string intern table; one stored copy per distinct text, so
// interned names compare by pointer.
#pragma once

#include <cstddef>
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
// the cache instead of each standing in a block of its own. Each text is
// numbered from 1 in that order; its number stands just before it, so that a
// model object can hold a name in 4 bytes and find its text again.
struct StrPool {
    uint32_t slot_count; // a power of two, or 0 before the first text
    uint32_t entry_count;
    StrPoolSlot* slots;
    StrPoolChunk* chunks; // the newest first
    char* free_at;        // the unused end of the newest chunk
    char* chunk_end;
    const char** texts; // by number; texts[0] is none
    uint32_t text_room;
};

inline constexpr uint32_t StrPoolGlobalSlots = 32768;

// The slot count is rounded up to a power of two.
StrPool* strpool_new(uint32_t slot_count);
// A nullptr pool means the global one, made on first use.
const char* strpool_intern(StrPool* pool, const char* text);
// Each of count texts interned into the pool (nullptr: the global one), in
// order, into interned: one call for many texts, whose look-ups overlap.
void strpool_intern_all(StrPool* pool, const char* const* texts, const uint32_t* lengths, size_t count,
                        const char** interned);
// The number of a text that a pool returned; 0 for none.
uint32_t strpool_number(const char* interned);
// The text of a number of the global pool; none for 0 or a number it never gave.
const char* strpool_global_text(uint32_t number);
// Clears the caller's variable; a null pool does nothing.
void strpool_free(StrPool** pool);
void strpool_free_global();

} // namespace fen
