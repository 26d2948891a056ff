/*
 * Stores the condition values of a decision as 4-bit fields, two to a byte, and handles lists of
 * such vectors. Every access by condition number goes through condvec_set and condvec_get, which
 * check the range before the unchecked packed functions compute a byte and a shift. Each vector
 * owns its two byte arrays, while the vector itself belongs to a pool, so condvec_list_free
 * releases them in different ways.
 */
#include "instrument/condvec.h"

#include <cstdlib>
#include <cstring>

#include "support/mem.h"

namespace fen {

namespace {

FEN_POOL(CondVector_pool, CondVector, 20);

constexpr int32_t FieldsPerByte = 2;
constexpr int32_t FieldWidth = 4;

} // namespace

void packed_set(uint8_t* array, int32_t index, int32_t per_byte, int32_t width, uint8_t value) {
    int32_t shift = (index % per_byte) * width;
    // Covers just the addressed field, so its neighbours survive and excess bits of value are cut
    // off. For index 3 with two 4-bit fields per byte, the shift is 4 and the mask 0xF0; value 2
    // puts 0x20 into byte 1.
    auto mask = static_cast<uint8_t>(((1u << width) - 1u) << shift);
    uint8_t& byte = array[index / per_byte];
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

uint8_t packed_get(const uint8_t* array, int32_t index, int32_t per_byte, int32_t width) {
    int32_t shift = (index % per_byte) * width;
    // Undoes packed_set: index 3 reads byte 1, and 0x2F shifted by 4 gives 2.
    return static_cast<uint8_t>((array[index / per_byte] >> shift) & ((1u << width) - 1u));
}

CondVector* condvec_new(int32_t count, uint8_t* values) {
    CondVector* vector = pool_new<CondVector>(CondVector_pool);
    vector->count = count;
    // Rounds up so that an odd last condition gets a byte: 5 conditions take 3 bytes.
    vector->byte_count = (count + 1) / 2;
    if (!values) {
        values = static_cast<uint8_t*>(mem_alloc(static_cast<size_t>(vector->byte_count) + 1));
        // Each field becomes 0xF, which is neither COND_FALSE nor COND_TRUE and so reads as don't
        // care.
        std::memset(values, 0xFF, static_cast<size_t>(vector->byte_count) + 1);
    }
    vector->values = values;
    // Rounds up to whole bytes and adds a spare one: 5 conditions get 12 / 8 + 1 = 2 zeroed bytes.
    vector->bits = static_cast<uint8_t*>(mem_zeroed(static_cast<size_t>(count + 7) / 8 + 1, 1));
    return vector;
}

CondVector* condvec_new_dontcare(int32_t count) {
    return condvec_new(count, nullptr);
}

void condvec_set(CondVector* vector, int32_t index, uint8_t value) {
    if (index < 0 || index >= vector->count) return;
    packed_set(vector->values, index, FieldsPerByte, FieldWidth, value);
}

uint8_t condvec_get(const CondVector* vector, int32_t index) {
    // Out of range reads as don't care, the same value a fresh vector holds.
    if (index < 0 || index >= vector->count) return 0xF;
    return packed_get(vector->values, index, FieldsPerByte, FieldWidth);
}

char* condvec_to_string(const CondVector* vector) {
    auto* text = static_cast<char*>(mem_alloc(static_cast<size_t>(vector->count) + 1));
    for (int32_t i = 0; i < vector->count; ++i) {
        uint8_t value = condvec_get(vector, i);
        // The stored values 1, 2 and 0xF print as "01-".
        text[i] = value == COND_FALSE ? '0' : value == COND_TRUE ? '1' : '-';
    }
    text[vector->count] = '\0';
    return text;
}

CondVector* condvec_copy(const CondVector* vector) {
    // Only the packed values are duplicated; bits starts zeroed in the new vector.
    auto* values = reinterpret_cast<uint8_t*>(bytes_dup(vector->values, vector->byte_count));
    return condvec_new(vector->count, values);
}

CondVector* condvec_list_copy(const CondVector* list) {
    CondVector* copy = nullptr;
    for (const CondVector* vector = list; vector; vector = vector->next) {
        CondVector* fresh = condvec_copy(vector);
        // Pushing each copy in front turns a, b, c into c, b, a.
        fresh->next = copy;
        copy = fresh;
    }
    return copy;
}

void condvec_list_free(CondVector* list) {
    while (list) {
        // The link is read before the vector goes back to the pool, after which its fields must
        // not be used.
        CondVector* next = list->next;
        std::free(list->values);
        std::free(list->bits);
        pool_free(&CondVector_pool, list);
        list = next;
    }
}

int32_t condvec_list_length(const CondVector* list) {
    int32_t length = 0;
    for (; list; list = list->next) ++length;
    return length;
}

char* bytes_dup(const void* bytes, int32_t count) {
    auto* copy = static_cast<char*>(mem_alloc(static_cast<size_t>(count) + 1));
    // A count of 0 leaves bytes unread, so the result is just the terminator.
    if (count > 0) std::memcpy(copy, bytes, static_cast<size_t>(count));
    copy[count] = '\0';
    return copy;
}

} // namespace fen
