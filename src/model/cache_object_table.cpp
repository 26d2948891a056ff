#include "model/cache_object_table.h"

#include <algorithm>

namespace fen {

std::size_t CacheObjectTable::home(const void* object) const {
    // Spread: objects lie a few bytes apart, and addresses taken as they are
    // fill long runs of slots that a search must then walk. The slots are
    // taken into the cache ahead of their use instead.
    auto address = reinterpret_cast<std::uintptr_t>(object);
    return std::size_t((address * 0x9E3779B97F4A7C15u) >> shift_);
}

void CacheObjectTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? first_size_ : old.size() * 2, Slot{nullptr, 0});
    shift_ = 64;
    for (std::size_t size = slots_.size(); size > 1; size /= 2) --shift_;
    for (const Slot& slot : old)
        if (slot.object) {
            std::size_t at = home(slot.object);
            while (slots_[at].object) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
        }
}

void CacheObjectTable::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{nullptr, 0});
    count_ = 0;
}

bool CacheObjectTable::add(const void* object, uint32_t number) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t at = home(object);
    while (slots_[at].object) {
        if (slots_[at].object == object) return false;
        at = (at + 1) & (slots_.size() - 1);
    }
    slots_[at] = Slot{object, number};
    ++count_;
    return true;
}

uint32_t CacheObjectTable::find(const void* object) const {
    if (slots_.empty() || !object) return 0;
    for (std::size_t at = home(object);; at = (at + 1) & (slots_.size() - 1)) {
        if (slots_[at].object == object) return slots_[at].number;
        if (!slots_[at].object) return 0;
    }
}

} // namespace fen
