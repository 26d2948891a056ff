/*
 * Numbers distinct pairs of file handle and line, so that a pair seen again gets the same place.
 * place_search probes a hash whose slots hold indexes into place_table.places, adds a place when
 * the probe ends on a free slot, and notes the answer in place_table.recent. Places are handed out
 * in order from 1, and key 0 is place 0.
 */
#include "model/place_table.h"

#include <cstdlib>

#include "support/err.h"
#include "support/mem.h"

namespace fen {

PlaceTable place_table;

namespace {

struct Places {
    uint32_t count = 1; // place 0 stands in no slot
    uint32_t room = 0;
    uint32_t* slots = nullptr; // open addressing by place_mix(key); 0: free
    uint32_t slot_count = 0;   // a power of two
    uint32_t shift = 64;       // 64 - log2(slot_count)
};
Places places;

uint32_t slot_of(uint64_t key) {
    return static_cast<uint32_t>(place_mix(key) >> places.shift);
}

void put(uint32_t place) {
    const Place& p = place_table.places[place];
    uint32_t i = slot_of(place_key(p.file_handle, p.line));
    while (places.slots[i]) i = (i + 1) & (places.slot_count - 1);
    places.slots[i] = place;
}

// At most half the slots are taken, so that searches stay short.
void grow_slots() {
    std::free(places.slots);
    places.slot_count = places.slot_count ? 2 * places.slot_count : 1024;
    places.slots = static_cast<uint32_t*>(mem_zeroed(places.slot_count, sizeof(uint32_t)));
    places.shift = 64;
    // 1024 slots give shift 54, so the top 10 bits of the hash form an index from 0 to 1023.
    for (uint32_t size = places.slot_count; size > 1; size /= 2) --places.shift;
    // A slot's position depends on the table size, so the places are all put in again.
    for (uint32_t place = 1; place < places.count; ++place) put(place);
}

void grow_places() {
    places.room = places.room ? 2 * places.room : 1024;
    place_table.places = static_cast<Place*>(mem_resize(place_table.places, places.room * sizeof(Place)));
    place_table.places[0] = Place{0, 0};
}

uint32_t find_or_add(uint16_t file_handle, uint32_t line) {
    const uint64_t key = place_key(file_handle, line);
    if (key == 0) return 0;
    // Must precede slot_of, since it changes shift and slots, and on the first call creates them.
    // With 1024 slots it grows once count is 512.
    if (2 * places.count >= places.slot_count) grow_slots();
    uint32_t i = slot_of(key);
    for (; places.slots[i]; i = (i + 1) & (places.slot_count - 1)) {
        const Place& p = place_table.places[places.slots[i]];
        if (p.line == line && p.file_handle == file_handle) return places.slots[i];
    }
    if (places.count >= (uint32_t(1) << PLACE_BITS)) {
        err_fatal("More distinct source lines than one model can hold.");
        return 0;
    }
    // This may move the array of places; i is an index into the slots and stays valid.
    if (places.count >= places.room) grow_places();
    const uint32_t place = places.count++;
    place_table.places[place] = Place{line, file_handle};
    places.slots[i] = place;
    return place;
}

} // namespace

uint32_t place_search(uint16_t file_handle, uint32_t line) {
    const uint64_t key = place_key(file_handle, line);
    const uint32_t place = find_or_add(file_handle, line);
    // Replaces whatever entry shared these top hash bits.
    place_table.recent[place_mix(key) >> (64 - RECENT_PLACE_BITS)] = RecentPlace{key, place};
    return place;
}

} // namespace fen
