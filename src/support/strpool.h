// StrPool: the string intern table; one stored copy per distinct text, so
// interned names compare by pointer.
#pragma once

#include <cstdint>

namespace fen {

// Each entry is one block: the link, the text's hash and length, then the
// text and its NUL. Hash and length spare comparing texts that cannot match.
struct StrPoolEntry {
    StrPoolEntry* next;
    uint32_t hash;
    uint32_t length;
};

struct StrPoolChunk;

// The entries are laid out one after the other in chunks, in the order they
// were made: the names of one header, met again in that order, share lines of
// the cache instead of each standing in a block of its own.
struct StrPool {
    uint32_t bucket_count;
    uint32_t no_grow;
    uint32_t entry_count;
    uint32_t threshold;
    StrPoolEntry** buckets;
    StrPoolChunk* chunks; // the newest first
    char* free_at;        // the unused end of the newest chunk
    char* chunk_end;
};

inline constexpr uint32_t StrPoolGlobalBuckets = 16381;

StrPool* strpool_new(uint32_t bucket_count);
// A nullptr pool means the global one, made on first use.
const char* strpool_intern(StrPool* pool, const char* text);
// Clears the caller's variable; a null pool does nothing.
void strpool_free(StrPool** pool);
void strpool_free_global();

} // namespace fen
