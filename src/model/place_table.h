// The places of located objects. Most objects of a model share their file
// and line with others (one declaration makes a handful), and the lines of a
// header are the same in every source that includes it: each distinct pair of
// file handle and line of the run gets one number, and an object holds that
// number in the bits its kind leaves free instead of the pair itself.
#pragma once

#include <cstdint>

namespace fen {

inline constexpr uint32_t PLACE_BITS = 26;

struct Place {
    uint32_t line;
    uint16_t file_handle;
};

// Objects are made in runs at one line: a small table of the places asked
// for last answers most questions without the search.
struct RecentPlace {
    uint64_t key; // file handle << 32 | line
    uint32_t place;
};
inline constexpr uint32_t RECENT_PLACE_BITS = 10;

struct PlaceTable {
    Place* places; // by number; places[0] is file handle 0, line 0
    RecentPlace recent[1u << RECENT_PLACE_BITS];
};
extern PlaceTable place_table;

inline uint64_t place_key(uint16_t file_handle, uint32_t line) {
    return uint64_t(file_handle) << 32 | line;
}
inline uint64_t place_mix(uint64_t key) {
    return key * 0x9E3779B97F4A7C15u;
}

// The search behind place_number, which also makes the number of a new pair.
uint32_t place_search(uint16_t file_handle, uint32_t line);

// The number of the pair, made on first use; 0 is file handle 0 and line 0.
// More pairs than the bits can number is fatal.
inline uint32_t place_number(uint16_t file_handle, uint32_t line) {
    const uint64_t key = place_key(file_handle, line);
    const RecentPlace& recent = place_table.recent[place_mix(key) >> (64 - RECENT_PLACE_BITS)];
    // A zeroed entry stands for place 0 rightly.
    return recent.key == key ? recent.place : place_search(file_handle, line);
}

inline uint16_t place_file_handle(uint32_t place) {
    return place ? place_table.places[place].file_handle : 0;
}
inline uint32_t place_line(uint32_t place) {
    return place ? place_table.places[place].line : 0;
}

} // namespace fen
