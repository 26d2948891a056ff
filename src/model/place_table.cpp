#include "model/place_table.h"

#include <vector>

#include "support/err.h"

namespace fen {

namespace {

struct Place {
    uint32_t line;
    uint16_t file_handle;
};

inline uint64_t key_of(uint16_t file_handle, uint32_t line) { return uint64_t(file_handle) << 32 | line; }

inline uint64_t mix(uint64_t key) { return key * 0x9E3779B97F4A7C15u; }

// Objects are made in runs at one line: a small table of the places met last
// answers most questions without the search.
constexpr uint32_t RecentBits = 10;
struct Recent {
    uint64_t key;
    uint32_t place;
};

struct PlaceTable {
    std::vector<Place> places{Place{0, 0}};
    std::vector<uint32_t> slots; // open addressing by mix(key); 0: free (place 0 never stands in it)
    uint32_t shift = 64;         // 64 - log2(slots.size())
    Recent recent[1u << RecentBits] = {};
};
PlaceTable table;

uint32_t slot_of(uint64_t key) { return table.shift == 64 ? 0 : static_cast<uint32_t>(mix(key) >> table.shift); }

void put(uint32_t place) {
    const Place& p = table.places[place];
    const uint32_t mask = static_cast<uint32_t>(table.slots.size() - 1);
    uint32_t i = slot_of(key_of(p.file_handle, p.line));
    while (table.slots[i]) i = (i + 1) & mask;
    table.slots[i] = place;
}

// At most half the slots are taken, so that searches stay short.
void grow() {
    const size_t size = table.slots.empty() ? 1024 : 2 * table.slots.size();
    table.slots.assign(size, 0);
    table.shift = 64;
    for (size_t s = size; s > 1; s /= 2) --table.shift;
    for (uint32_t place = 1; place < table.places.size(); ++place) put(place);
}

uint32_t search(uint64_t key, uint16_t file_handle, uint32_t line) {
    if (2 * table.places.size() >= table.slots.size()) grow();
    const uint32_t mask = static_cast<uint32_t>(table.slots.size() - 1);
    uint32_t i = slot_of(key);
    for (; table.slots[i]; i = (i + 1) & mask) {
        const Place& p = table.places[table.slots[i]];
        if (p.line == line && p.file_handle == file_handle) return table.slots[i];
    }
    if (table.places.size() >= (size_t(1) << PLACE_BITS)) {
        err_fatal("More distinct source lines than one model can hold.");
        return 0;
    }
    const auto place = static_cast<uint32_t>(table.places.size());
    table.places.push_back(Place{line, file_handle});
    table.slots[i] = place;
    return place;
}

} // namespace

uint32_t place_number(uint16_t file_handle, uint32_t line) {
    const uint64_t key = key_of(file_handle, line);
    if (key == 0) return 0;
    Recent& recent = table.recent[static_cast<uint32_t>(mix(key) >> (64 - RecentBits))];
    // A zeroed entry stands for place 0 rightly.
    if (recent.key == key) return recent.place;
    recent = Recent{key, search(key, file_handle, line)};
    return recent.place;
}

uint16_t place_file_handle(uint32_t place) { return table.places[place].file_handle; }
uint32_t place_line(uint32_t place) { return table.places[place].line; }

} // namespace fen
