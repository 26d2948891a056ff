// Fixed-size element pools: every record of the support library and of the
// model comes from one. Blocks taken from the system are never given back.
//
// With FEN_POOL_MALLOC defined every element is its own calloc'd block and
// goes back with free, so AddressSanitizer sees use-after-free and double free.
// The pool keeps every element it handed out chained, as it keeps its blocks
// in the other mode: an element that was dropped without being given back
// stays reachable and wasted, the same in both modes.
//
// The model's pools take their blocks from the model arena (arena.h) and
// hand out a new block's elements from its start, so that the part of a
// block not yet used is memory not yet touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fen {

struct PoolBlock;

struct PoolDesc {
    int32_t element_size;
    int32_t per_block;
    void* free_head; // the first word of a free element links to the next one
    const char* name;
    // Bookkeeping for tests and diagnostics.
    int64_t live;   // elements handed out and not given back
    int64_t blocks; // blocks taken from the system
    PoolBlock* block_list;
    PoolDesc* next_pool; // chain of every pool used so far
    bool registered;
    bool in_arena;
    unsigned char* fresh; // arena pools: the part of the newest block never handed out
    unsigned char* fresh_end;
};

template <class T>
constexpr PoolDesc pool_desc(const char* name, int32_t per_block, bool in_arena = false) {
    static_assert(sizeof(T) >= sizeof(void*), "pool elements hold at least one word");
    static_assert(alignof(T) <= alignof(std::max_align_t), "pool elements are max_align_t aligned");
    return PoolDesc{static_cast<int32_t>(sizeof(T)),
                    per_block,
                    nullptr,
                    name,
                    0,
                    0,
                    nullptr,
                    nullptr,
                    false,
                    in_arena,
                    nullptr,
                    nullptr};
}

// One line declares a pool for a trivial record type (constant-initialized,
// so usable from any static initializer). Pools need static storage duration:
// the registry keeps them.
//   FEN_POOL(File_pool, File, 128);   or   static FEN_POOL(...);
#define FEN_POOL(var, Type, per_block) ::fen::PoolDesc var = ::fen::pool_desc<Type>(#Type, per_block)
// The same for a record of the model arena (at least 8 bytes, as a free
// element holds the free list's link).
#define FEN_ARENA_POOL(var, Type, per_block) ::fen::PoolDesc var = ::fen::pool_desc<Type>(#Type, per_block, true)

// What pool_alloc does when no free element is at hand.
void* pool_alloc_refill(PoolDesc* pool);

// A zeroed element of `size`, the pool's element size; on exhausted memory
// the fatal error, then nullptr if the exit handler returns. Inline always,
// as models are made of millions of them and a known size is zeroed by a few
// stores.
[[gnu::always_inline]] inline void* pool_alloc_sized(PoolDesc* pool, [[maybe_unused]] size_t size) {
#ifndef FEN_POOL_MALLOC
    // A free element means the pool has been refilled, and so registered.
    if (void* element = pool->free_head) {
        pool->free_head = *static_cast<void**>(element);
        std::memset(element, 0, size);
        ++pool->live;
        return element;
    }
    // Untouched arena memory, zeroed already.
    if (pool->fresh != pool->fresh_end) {
        void* element = pool->fresh;
        pool->fresh += size;
        ++pool->live;
        return element;
    }
#endif
    return pool_alloc_refill(pool);
}

inline void* pool_alloc(PoolDesc* pool) {
    return pool_alloc_sized(pool, static_cast<size_t>(pool->element_size));
}
// Gives the element back; nullptr is ignored.
void pool_free(PoolDesc* pool, void* element);

// Zeroing a size known at compile time takes a few stores, not a library call.
template <class T>
[[gnu::always_inline]] inline T* pool_new(PoolDesc& pool) {
    if (pool.element_size == static_cast<int32_t>(sizeof(T)))
        return static_cast<T*>(pool_alloc_sized(&pool, sizeof(T)));
    return static_cast<T*>(pool_alloc(&pool));
}

// A zeroed array from the system (for bucket arrays); nullptr for count 0,
// and the fatal error on exhausted memory.
void* mem_zeroed(size_t count, size_t size);

// Byte copy that is right for overlapping ranges (note: source first).
void mem_move_bytes(const void* source, void* destination, size_t count);
// The system allocator, but NULL for size 0; exhausted memory is fatal.
void* mem_alloc(size_t size);
// realloc whose failure is fatal.
void* mem_resize(void* block, size_t size);

// A container operation's check of its container: false after the fatal
// "Attempt to handle null pointer." (when the exit handler returns) for none.
bool mem_given(const void* container);

// Test hooks: live elements of one pool, of all pools, and the pools used so
// far (walk with ->next_pool).
int64_t pool_live(const PoolDesc* pool);
int64_t pool_live_total();
const PoolDesc* pool_registry();

} // namespace fen
