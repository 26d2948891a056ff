#include "support/mem.h"

#include <cstdlib>
#include <cstring>

#include "support/arena.h"
#include "support/err.h"

namespace fen {

// Blocks stay chained to their pool so that they remain reachable. The
// elements follow the header; with FEN_POOL_MALLOC a block is one element,
// chained both ways so that giving it back unlinks it.
struct alignas(std::max_align_t) PoolBlock {
    PoolBlock* next;
    PoolBlock* prev;
};

namespace {

struct PoolRegistry {
    PoolDesc* first = nullptr;
};
PoolRegistry registry;

void register_pool(PoolDesc* pool) {
    if (pool->registered) return;
    pool->registered = true;
    pool->next_pool = registry.first;
    registry.first = pool;
}

#ifndef FEN_POOL_MALLOC
// The largest power of two up to 16 that divides the element size, which
// its type's alignment divides too.
size_t element_alignment(size_t size) {
    size_t align = 1;
    while (align < 16 && size % (align * 2) == 0) align *= 2;
    return align;
}

// An element never handed out, from the newest arena block or a new one.
void* take_fresh(PoolDesc* pool) {
    const size_t size = static_cast<size_t>(pool->element_size);
    if (pool->fresh == pool->fresh_end) {
        const size_t count = pool->per_block > 0 ? static_cast<size_t>(pool->per_block) : 1;
        auto* block = static_cast<unsigned char*>(arena_take(size * count, element_alignment(size)));
        if (!block) return nullptr;
        ++pool->blocks;
        pool->fresh = block;
        pool->fresh_end = block + size * count;
    }
    void* element = pool->fresh;
    pool->fresh += size;
    return element;
}

bool refill(PoolDesc* pool) {
    const size_t size = static_cast<size_t>(pool->element_size);
    const size_t count = pool->per_block > 0 ? static_cast<size_t>(pool->per_block) : 1;
    auto* block = static_cast<PoolBlock*>(std::malloc(sizeof(PoolBlock) + size * count));
    if (!block) return false;
    block->next = pool->block_list;
    pool->block_list = block;
    ++pool->blocks;
    // Thread from the first element on, so the last one is handed out first.
    for (size_t i = 0; i < count; ++i) {
        void* element = reinterpret_cast<unsigned char*>(block + 1) + i * size;
        *static_cast<void**>(element) = pool->free_head;
        pool->free_head = element;
    }
    return true;
}
#endif

} // namespace

void* pool_alloc_refill(PoolDesc* pool) {
    register_pool(pool);
#ifdef FEN_POOL_MALLOC
    auto* block = static_cast<PoolBlock*>(std::calloc(1, sizeof(PoolBlock) + static_cast<size_t>(pool->element_size)));
    if (!block) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    block->next = pool->block_list;
    if (pool->block_list) pool->block_list->prev = block;
    pool->block_list = block;
    ++pool->blocks;
    void* element = block + 1;
#else
    if (pool->in_arena && !pool->free_head) {
        // Arena memory comes zeroed and is not touched before it is handed out.
        void* element = take_fresh(pool);
        if (element) ++pool->live;
        return element;
    }
    if (!pool->free_head && !refill(pool)) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    void* element = pool->free_head;
    pool->free_head = *static_cast<void**>(element);
    std::memset(element, 0, static_cast<size_t>(pool->element_size));
#endif
    ++pool->live;
    return element;
}

void pool_free(PoolDesc* pool, void* element) {
    if (!element) return;
    --pool->live;
#ifdef FEN_POOL_MALLOC
    PoolBlock* block = static_cast<PoolBlock*>(element) - 1;
    if (block->prev)
        block->prev->next = block->next;
    else
        pool->block_list = block->next;
    if (block->next) block->next->prev = block->prev;
    std::free(block);
#else
    *static_cast<void**>(element) = pool->free_head;
    pool->free_head = element;
#endif
}

void* mem_zeroed(size_t count, size_t size) {
    if (count == 0) return nullptr;
    void* block = std::calloc(count, size);
    if (!block) err_fatal("Insufficient memory allocation.");
    return block;
}

void mem_move_bytes(const void* source, void* destination, size_t count) {
    if (count) std::memmove(destination, source, count);
}

void* mem_alloc(size_t size) {
    if (size == 0) return nullptr;
    void* block = std::malloc(size);
    if (!block) err_fatal("Insufficient memory allocation.");
    return block;
}

void* mem_resize(void* block, size_t size) {
    void* grown = std::realloc(block, size ? size : 1);
    if (!grown) err_fatal("Insufficient memory allocation.");
    return grown;
}

int64_t pool_live(const PoolDesc* pool) {
    return pool->live;
}

int64_t pool_live_total() {
    int64_t total = 0;
    for (const PoolDesc* p = registry.first; p; p = p->next_pool) total += p->live;
    return total;
}

const PoolDesc* pool_registry() {
    return registry.first;
}

bool mem_given(const void* container) {
    if (container) return true;
    err_fatal("Attempt to handle null pointer.");
    return false;
}

} // namespace fen
