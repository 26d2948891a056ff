#include "support/strpool.h"

#include <cstdlib>
#include <cstring>

#include "support/err.h"
#include "support/htab.h"
#include "support/mem.h"
#include "support/primes.h"

namespace fen {

namespace {

FEN_POOL(strpool_pool, StrPool, 10);

StrPool* global_pool = nullptr;

const char* text_of(const StrPoolEntry* entry) {
    return reinterpret_cast<const char*>(entry + 1);
}

void grow(StrPool* pool) {
    const int32_t size = primes_grow(&pool->buckets, pool->bucket_count,
                                     [](const StrPoolEntry* e, uint32_t n) { return strpool_hash(text_of(e), n); });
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
    if (pool->bucket_count > 0) {
        for (StrPoolEntry* e = pool->buckets[strpool_hash(text, pool->bucket_count)]; e; e = e->next) {
            if (std::strcmp(text_of(e), text) == 0)
                return text_of(e);
        }
    }
    if (!pool->no_grow && pool->entry_count >= pool->threshold)
        grow(pool);
    if (pool->bucket_count == 0)
        return nullptr;
    const size_t length = std::strlen(text);
    auto* entry = static_cast<StrPoolEntry*>(std::malloc(sizeof(StrPoolEntry) + length + 1));
    if (!entry) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    std::memcpy(entry + 1, text, length + 1);
    StrPoolEntry** bucket = &pool->buckets[strpool_hash(text, pool->bucket_count)];
    entry->next = *bucket;
    *bucket = entry;
    ++pool->entry_count;
    return text_of(entry);
}

void strpool_free(StrPool** pool) {
    if (!pool || !*pool)
        return;
    StrPool* p = *pool;
    for (uint32_t i = 0; i < p->bucket_count; ++i) {
        for (StrPoolEntry* e = p->buckets[i]; e;) {
            StrPoolEntry* next = e->next;
            std::free(e);
            e = next;
        }
    }
    std::free(p->buckets);
    pool_free(&strpool_pool, p);
    *pool = nullptr;
}

void strpool_free_global() {
    strpool_free(&global_pool);
}

uint32_t strpool_hash(const char* text, uint32_t bucket_count) {
    return htab_hash_string(text, bucket_count);
}

} // namespace fen
