// The numbers a cache dump gives the model's objects: an open-addressing
// table from an object's address to its number, which every record and link
// of the dump looks up.
#pragma once

#include <cstdint>
#include <vector>

namespace fen {

class CacheObjectTable {
public:
    // false when the object has a number already.
    bool add(const void* object, uint32_t number);
    // 0 when the object has none.
    uint32_t find(const void* object) const;

private:
    struct Slot {
        const void* object;
        uint32_t number;
    };
    std::size_t home(const void* object) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace fen
