#include "support/arena.h"

#include <cstdlib>

#include <sys/mman.h>

#include "support/err.h"

namespace fen {

unsigned char* arena_base = nullptr;

namespace {

// The whole range a Ref can reach; where the system grants less address
// space (a limit on it), as much as it grants.
constexpr size_t FullRange = size_t(1) << (32 + ArenaUnitShift);
constexpr size_t SmallestRange = size_t(64) << 20;
// Memory is made usable in steps, so that an untouched range costs nothing
// even where the system counts what it promises.
constexpr size_t CommitStep = size_t(4) << 20;
// Offset 0 is none.
constexpr size_t FirstOffset = 16;

struct Arena {
    size_t reserved;
    size_t used;
    size_t committed;
};
Arena arena;

bool reserve() {
    for (size_t range = FullRange; range >= SmallestRange; range /= 2) {
        void* base = mmap(nullptr, range, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base != MAP_FAILED) {
            arena_base = static_cast<unsigned char*>(base);
            arena = Arena{range, FirstOffset, 0};
            return true;
        }
    }
    return false;
}

bool commit(size_t end) {
    if (end <= arena.committed) return true;
    size_t grown = (end + CommitStep - 1) / CommitStep * CommitStep;
    if (grown > arena.reserved) grown = arena.reserved;
    if (mprotect(arena_base + arena.committed, grown - arena.committed, PROT_READ | PROT_WRITE) != 0) return false;
    // Pages read before they are written would map the shared zero page and
    // be copied at the write, which stops every other thread of the run to
    // flush its address cache: the step is made writable at once instead.
    // Kernels without it fault the pages in one by one, as before.
    madvise(arena_base + arena.committed, grown - arena.committed, MADV_POPULATE_WRITE);
    arena.committed = grown;
    return true;
}

} // namespace

void* arena_take(size_t size, size_t align) {
    if (!arena_base && !reserve()) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    const size_t start = (arena.used + align - 1) / align * align;
    if (start > arena.reserved || size > arena.reserved - start || !commit(start + size)) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    arena.used = start + size;
    return arena_base + start;
}

size_t arena_used() {
    return arena.used;
}

void arena_foreign(const void*) {
    err_fatal("Internal error: a model object outside the model's memory.");
    std::abort();
}

} // namespace fen
