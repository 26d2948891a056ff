// Only tests reach this: no grammar action builds a condition tree.
// Condition vectors: one 4-bit value per condition of a decision (1 false,
// 2 true, anything else don't care), two values per byte. A vector list is a
// chain through `next`.
#pragma once

#include <cstdint>

namespace fen {

inline constexpr uint8_t COND_FALSE = 1;
inline constexpr uint8_t COND_TRUE = 2;

struct CondVector {
    uint8_t* values;    // owned; a fresh vector is all 0xFF
    int32_t byte_count; // (count + 1) / 2
    int32_t count;      // conditions
    CondVector* next;
    void* reserved1;
    uint8_t* bits; // owned, (count + 7) / 8 bytes, not filled
    void* reserved2;
};

// Takes the value bytes over; NULL gives fresh don't-care bytes.
CondVector* condvec_new(int32_t count, uint8_t* values);
CondVector* condvec_new_dontcare(int32_t count);
void condvec_set(CondVector* vector, int32_t index, uint8_t value);
uint8_t condvec_get(const CondVector* vector, int32_t index);
// New heap text: "0" false, "1" true, "-" don't care per condition.
char* condvec_to_string(const CondVector* vector);
CondVector* condvec_copy(const CondVector* vector);
// Copies pushed onto the front: the result is in reverse order.
CondVector* condvec_list_copy(const CondVector* list);
void condvec_list_free(CondVector* list);
int32_t condvec_list_length(const CondVector* list);

// A heap copy of count bytes followed by a NUL.
char* bytes_dup(const void* bytes, int32_t count);

// Fields of `width` bits, `per_byte` to a byte, in an array of bytes.
void packed_set(uint8_t* array, int32_t index, int32_t per_byte, int32_t width, uint8_t value);
uint8_t packed_get(const uint8_t* array, int32_t index, int32_t per_byte, int32_t width);

} // namespace fen
