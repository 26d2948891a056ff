#include "model/cache_object_table.h"

namespace fen {

std::size_t CacheObjectTable::home(const void* object) const
{
    // Objects of a pool lie a few bytes apart: every bit of the address counts.
    uint64_t mixed = uint64_t(reinterpret_cast<std::uintptr_t>(object)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(mixed ^ (mixed >> 32)) & (slots_.size() - 1);
}

void CacheObjectTable::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? first_size_ : old.size() * 2, Slot {nullptr, 0});
    for (const Slot& slot : old)
        if (slot.object) {
            std::size_t at = home(slot.object);
            while (slots_[at].object)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
        }
}

bool CacheObjectTable::add(const void* object, uint32_t number)
{
    if (2 * (count_ + 1) > slots_.size())
        grow();
    std::size_t at = home(object);
    while (slots_[at].object) {
        if (slots_[at].object == object)
            return false;
        at = (at + 1) & (slots_.size() - 1);
    }
    slots_[at] = Slot {object, number};
    ++count_;
    return true;
}

uint32_t CacheObjectTable::find(const void* object) const
{
    if (slots_.empty() || !object)
        return 0;
    for (std::size_t at = home(object);; at = (at + 1) & (slots_.size() - 1)) {
        if (slots_[at].object == object)
            return slots_[at].number;
        if (!slots_[at].object)
            return 0;
    }
}

} // namespace fen
