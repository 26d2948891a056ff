/*
 * Interns strings: equal texts yield the same pointer until the pool is freed. A lookup hashes the
 * text and walks the slot table from the hashed position; a miss first makes room in the table,
 * then copies the text into a chunk, numbers it and fills a free slot. Growing the table moves
 * slots but not texts, so returned pointers stay valid. The shared global pool is created lazily,
 * and nothing here takes a lock, so callers must not intern into one pool concurrently.
 */
#include "support/strpool.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/err.h"
#include "support/mem.h"

namespace fen {

// Header of a chunk; its text bytes follow directly, which is why take starts handing out room at
// chunk + 1.
struct alignas(std::max_align_t) StrPoolChunk {
    StrPoolChunk* next;
};

namespace {

FEN_POOL(strpool_pool, StrPool, 10);

constexpr size_t ChunkRoom = size_t(256) << 10;
constexpr uint32_t FirstSlotCount = 16;

StrPool* global_pool = nullptr;

// Eight bytes a step: no slot order of the pool can be seen, so the hash
// need not be the hash tables' one.
uint32_t text_hash(const char* text, size_t length) {
    // Starting from the length keeps texts apart whose sampled bytes agree, such as "a" and "aa",
    // which both give three equal tail bytes.
    constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15u;
    uint64_t h = length * Multiplier;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        h = (h ^ word) * Multiplier;
        h ^= h >> 29;
    }
    // The rest in fixed-size reads that may overlap bytes already taken: a
    // copy of variable length would be a library call.
    uint64_t tail = 0;
    // For 13 bytes the loop took 0 to 7 and this reads 5 to 12; for 16 it reads 8 to 15 a second
    // time, which is harmless.
    if (length >= 8) {
        std::memcpy(&tail, text + length - 8, 8);
    } else if (length >= 4) {
        // With 6 bytes, first covers 0 to 3 and last covers 2 to 5, so each byte counts.
        uint32_t first, last;
        std::memcpy(&first, text, 4);
        std::memcpy(&last, text + length - 4, 4);
        tail = first | uint64_t(last) << 32;
    } else if (length > 0) {
        auto byte = [&](size_t k) { return uint64_t(static_cast<unsigned char>(text[k])); };
        // One byte is taken three times, two bytes as 0, 1, 1 and three as 0, 1, 2, so no index
        // passes the end.
        tail = byte(0) | byte(length / 2) << 8 | byte(length - 1) << 16;
    }
    h = (h ^ tail) * Multiplier;
    // Slots are picked by the low bits, so the better mixed high half is folded into them.
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// 5 becomes 8 and 8 stays 8. Masks of the form slot_count - 1 depend on the result being a power
// of two.
uint32_t round_up_power_of_two(uint32_t count) {
    uint32_t size = 1;
    while (size < count) size <<= 1;
    return size;
}

// Room for a text of that many bytes, from the newest chunk or a new one.
char* take(StrPool* pool, size_t size) {
    // What is left of the previous chunk is given up here, since only the newest one is ever
    // filled. A request above ChunkRoom gets a chunk of exactly its own size.
    if (static_cast<size_t>(pool->chunk_end - pool->free_at) < size) {
        const size_t room = size > ChunkRoom ? size : ChunkRoom;
        auto* chunk = static_cast<StrPoolChunk*>(std::malloc(sizeof(StrPoolChunk) + room));
        if (!chunk) return nullptr;
        chunk->next = pool->chunks;
        pool->chunks = chunk;
        pool->free_at = reinterpret_cast<char*>(chunk + 1);
        pool->chunk_end = pool->free_at + room;
    }
    char* text = pool->free_at;
    pool->free_at += size;
    return text;
}

// Finds a free slot without comparing texts, so the caller must know the text is absent. At least
// one slot has to be free, or the walk would never end.
StrPoolSlot* probe(StrPoolSlot* slots, uint32_t mask, uint32_t hash) {
    uint32_t i = hash & mask;
    while (slots[i].text) i = (i + 1) & mask;
    return &slots[i];
}

// False when memory ran out.
bool resize(StrPool* pool, uint32_t slot_count) {
    auto* slots = static_cast<StrPoolSlot*>(mem_zeroed(slot_count, sizeof(StrPoolSlot)));
    if (!slots) return false;
    // The stored hash places each entry anew without reading its text. The old table is released
    // only after the copy, so a failed allocation leaves the pool as it was.
    for (uint32_t i = 0; i < pool->slot_count; ++i)
        if (pool->slots[i].text) *probe(slots, slot_count - 1, pool->slots[i].hash) = pool->slots[i];
    std::free(pool->slots);
    pool->slots = slots;
    pool->slot_count = slot_count;
    return true;
}

// Numbers start at 1, so a room of 16 holds numbers 1 to 15, and number 16 doubles it to 32. If
// realloc fails, the old array is still owned by the pool and intact.
bool grow_texts(StrPool* pool) {
    const uint32_t room = pool->text_room ? 2 * pool->text_room : FirstSlotCount;
    auto* texts = static_cast<const char**>(std::realloc(pool->texts, room * sizeof(const char*)));
    if (!texts) return false;
    texts[0] = nullptr;
    pool->texts = texts;
    pool->text_room = room;
    return true;
}

} // namespace

StrPool* strpool_new(uint32_t slot_count) {
    StrPool* pool = pool_new<StrPool>(strpool_pool);
    if (!pool) return nullptr;
    if (slot_count > 0 && !resize(pool, round_up_power_of_two(slot_count))) {
        pool_free(&strpool_pool, pool);
        return nullptr;
    }
    return pool;
}

namespace {

// Still null when the global pool could not be created, so callers check the result.
StrPool* pool_or_global(StrPool* pool) {
    if (!pool && !global_pool) global_pool = strpool_new(StrPoolGlobalSlots);
    return pool ? pool : global_pool;
}

// Stops at the first free slot: entries are never removed singly, so a text in the table cannot
// lie beyond a gap in its run.
const char* find(const StrPool* pool, const char* text, size_t length, uint32_t hash) {
    if (pool->slot_count == 0) return nullptr;
    const uint32_t mask = pool->slot_count - 1;
    for (uint32_t i = hash & mask; pool->slots[i].text; i = (i + 1) & mask) {
        const StrPoolSlot& slot = pool->slots[i];
        if (slot.hash == hash && slot.length == length && std::memcmp(slot.text, text, length) == 0) return slot.text;
    }
    return nullptr;
}

// At most half the slots are taken, so that probe runs stay short.
bool room_for(StrPool* pool, size_t more) {
    // With 8 entries in 16 slots, one more gives 18 > 16, so the table doubles to 32.
    uint32_t slot_count = pool->slot_count ? pool->slot_count : FirstSlotCount;
    while (2 * (pool->entry_count + more) > slot_count) slot_count *= 2;
    // When growing fails, a fuller table will do as long as one slot stays free after the
    // additions, because find and probe stop only at a free slot.
    return slot_count == pool->slot_count || resize(pool, slot_count) || pool->entry_count + more < pool->slot_count;
}

// Expects that find missed and room_for succeeded. The entry count rises last, so a failed
// allocation leaves no half-made entry and the number is used by the next text.
const char* add(StrPool* pool, const char* text, size_t length, uint32_t hash) {
    const uint32_t number = pool->entry_count + 1;
    if (number >= pool->text_room && !grow_texts(pool)) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    char* block = take(pool, sizeof number + length + 1);
    if (!block) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    // Texts are packed without padding, so the number may be unaligned and is copied bytewise
    // rather than stored through a uint32_t pointer.
    std::memcpy(block, &number, sizeof number);
    char* stored = block + sizeof number;
    std::memcpy(stored, text, length);
    stored[length] = '\0';
    pool->texts[number] = stored;
    *probe(pool->slots, pool->slot_count - 1, hash) = {hash, static_cast<uint32_t>(length), stored};
    ++pool->entry_count;
    return stored;
}

} // namespace

const char* strpool_intern(StrPool* pool, const char* text) {
    if (!text) return nullptr;
    pool = pool_or_global(pool);
    if (!pool) return nullptr;
    const size_t length = std::strlen(text);
    const uint32_t hash = text_hash(text, length);
    if (const char* found = find(pool, text, length, hash)) return found;
    if (!room_for(pool, 1)) return nullptr;
    return add(pool, text, length, hash);
}

// Lengths exclude any terminator, and the texts need none, as add writes its own. A text repeated
// within the batch is found the second time and gets the same pointer.
void strpool_intern_all(StrPool* pool, const char* const* texts, const uint32_t* lengths, size_t count,
                        const char** interned) {
    pool = pool_or_global(pool);
    if (!pool || !room_for(pool, count)) {
        for (size_t i = 0; i < count; ++i) interned[i] = nullptr;
        return;
    }
    // The slot of a text asked for some texts ahead, while the ones before are looked up.
    constexpr size_t Ahead = 8;
    std::vector<uint32_t> hashes(count);
    for (size_t i = 0; i < count; ++i) hashes[i] = text_hash(texts[i], lengths[i]);
    // Room for the whole batch was made above, so the slots do not move during the loop and this
    // mask holds throughout.
    const uint32_t mask = pool->slot_count - 1;
    for (size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) __builtin_prefetch(&pool->slots[hashes[i + Ahead] & mask]);
        const char* found = find(pool, texts[i], lengths[i], hashes[i]);
        interned[i] = found ? found : add(pool, texts[i], lengths[i], hashes[i]);
    }
}

// Reads the bytes before the pointer, so it must be the exact start of a pooled text, not a
// position inside it.
uint32_t strpool_number(const char* interned) {
    uint32_t number = 0;
    if (interned) std::memcpy(&number, interned - sizeof number, sizeof number);
    return number;
}

// Numbers are counted per pool; one from another pool would pick an unrelated text here.
const char* strpool_global_text(uint32_t number) {
    return global_pool && number != 0 && number <= global_pool->entry_count ? global_pool->texts[number] : nullptr;
}

void strpool_free(StrPool** pool) {
    if (!pool || !*pool) return;
    StrPool* p = *pool;
    for (StrPoolChunk* chunk = p->chunks; chunk;) {
        StrPoolChunk* next = chunk->next;
        std::free(chunk);
        chunk = next;
    }
    std::free(p->slots);
    std::free(p->texts);
    pool_free(&strpool_pool, p);
    *pool = nullptr;
}

// Clears global_pool as well, so the next use of the global pool builds a new one that numbers
// from 1 again.
void strpool_free_global() {
    strpool_free(&global_pool);
}

} // namespace fen
