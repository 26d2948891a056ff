// A table from an object's address to a number, open addressing: the
// numbers a cache dump gives the objects, which every record and link of the
// dump looks up, and the objects a load merged into.
#pragma once

#include <cstdint>
#include <vector>

namespace fen {

class CacheObjectTable {
public:
    CacheObjectTable() = default;
    // Room for about half as many objects as slots before it grows; a power of 2.
    explicit CacheObjectTable(std::size_t slots) : first_size_(slots) {}
    // false when the object has a number already.
    bool add(const void* object, uint32_t number);
    // 0 when the object has none.
    uint32_t find(const void* object) const;
    // Empty again, keeping its room.
    void clear();
    // Takes the object's slot into the cache ahead of an add or a find.
    void prefetch(const void* object) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[home(object)]);
    }

private:
    struct Slot {
        const void* object;
        uint32_t number;
    };
    std::size_t home(const void* object) const;
    void grow();

    std::size_t first_size_ = 1 << 16;
    std::vector<Slot> slots_;
    unsigned shift_ = 64; // 64 - log2 of the slot count
    std::size_t count_ = 0;
};

} // namespace fen
