#include "support/strpool.h"

#include <cstdlib>
#include <cstring>

#include "support/err.h"
#include "support/mem.h"
#include "support/primes.h"

namespace fen {

struct alignas(StrPoolEntry) StrPoolChunk {
    StrPoolChunk* next;
};

namespace {

FEN_POOL(strpool_pool, StrPool, 10);

constexpr size_t ChunkRoom = size_t(256) << 10;

StrPool* global_pool = nullptr;

const char* text_of(const StrPoolEntry* entry) {
    return reinterpret_cast<const char*>(entry + 1);
}

// Eight bytes a step: no bucket order of the pool can be seen, so the hash
// need not be the hash tables' one.
uint32_t text_hash(const char* text, size_t length) {
    constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15u;
    uint64_t h = length * Multiplier;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        h = (h ^ word) * Multiplier;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, text + i, length - i);
    h = (h ^ tail) * Multiplier;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// Room for an entry of that many bytes, from the newest chunk or a new one.
void* take(StrPool* pool, size_t size) {
    size = (size + alignof(StrPoolEntry) - 1) & ~(alignof(StrPoolEntry) - 1);
    if (static_cast<size_t>(pool->chunk_end - pool->free_at) < size) {
        const size_t room = size > ChunkRoom ? size : ChunkRoom;
        auto* chunk = static_cast<StrPoolChunk*>(std::malloc(sizeof(StrPoolChunk) + room));
        if (!chunk) return nullptr;
        chunk->next = pool->chunks;
        pool->chunks = chunk;
        pool->free_at = reinterpret_cast<char*>(chunk + 1);
        pool->chunk_end = pool->free_at + room;
    }
    void* entry = pool->free_at;
    pool->free_at += size;
    return entry;
}

void grow(StrPool* pool) {
    const int32_t size = primes_grow(&pool->buckets, pool->bucket_count,
                                     [](const StrPoolEntry* e, uint32_t n) { return e->hash % n; });
    if (size == 0)
        pool->no_grow = 1;
    if (size <= 0)
        return;
    pool->bucket_count = static_cast<uint32_t>(size);
    pool->threshold = 2 * pool->bucket_count;
}

} // namespace

StrPool* strpool_new(uint32_t bucket_count) {
    StrPool* pool = pool_new<StrPool>(strpool_pool);
    if (!pool)
        return nullptr;
    if (bucket_count > 0) {
        pool->buckets = static_cast<StrPoolEntry**>(mem_zeroed(bucket_count, sizeof(StrPoolEntry*)));
        if (!pool->buckets) {
            pool_free(&strpool_pool, pool);
            return nullptr;
        }
        pool->bucket_count = bucket_count;
    }
    pool->threshold = 2 * bucket_count;
    return pool;
}

const char* strpool_intern(StrPool* pool, const char* text) {
    if (!text)
        return nullptr;
    if (!pool) {
        if (!global_pool)
            global_pool = strpool_new(StrPoolGlobalBuckets);
        pool = global_pool;
        if (!pool)
            return nullptr;
    }
    const size_t length = std::strlen(text);
    const uint32_t hash = text_hash(text, length);
    if (pool->bucket_count > 0) {
        for (StrPoolEntry* e = pool->buckets[hash % pool->bucket_count]; e; e = e->next) {
            if (e->hash == hash && e->length == length && std::memcmp(text_of(e), text, length) == 0)
                return text_of(e);
        }
    }
    if (!pool->no_grow && pool->entry_count >= pool->threshold)
        grow(pool);
    if (pool->bucket_count == 0)
        return nullptr;
    auto* entry = static_cast<StrPoolEntry*>(take(pool, sizeof(StrPoolEntry) + length + 1));
    if (!entry) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    std::memcpy(entry + 1, text, length + 1);
    entry->hash = hash;
    entry->length = static_cast<uint32_t>(length);
    StrPoolEntry** bucket = &pool->buckets[hash % pool->bucket_count];
    entry->next = *bucket;
    *bucket = entry;
    ++pool->entry_count;
    return text_of(entry);
}

void strpool_free(StrPool** pool) {
    if (!pool || !*pool)
        return;
    StrPool* p = *pool;
    for (StrPoolChunk* chunk = p->chunks; chunk;) {
        StrPoolChunk* next = chunk->next;
        std::free(chunk);
        chunk = next;
    }
    std::free(p->buckets);
    pool_free(&strpool_pool, p);
    *pool = nullptr;
}

void strpool_free_global() {
    strpool_free(&global_pool);
}

} // namespace fen
