/*
 * Converts strings between multibyte and wide form through one template that runs the C library
 * converter twice, first to measure and then to fill a block of the right size. The vector form
 * applies this to each entry.
 */
#include "support/wide.h"

#include "support/err.h"

#include <cstdlib>

namespace fen {

namespace {

// The null is still returned after the report, so callers test for it.
template <class T>
T* checked_array(size_t count) {
    T* block = static_cast<T*>(std::malloc(count * sizeof(T)));
    if (!block) err_fatal("Insufficient memory allocation.");
    return block;
}

// Measures first, so that invalid text gives NULL instead of a half-converted copy.
template <class To, class From, class Converter>
To* convert(const From* text, Converter converter) {
    if (!text) return nullptr;
    size_t length = converter(nullptr, text, 0);
    // Tested before adding 1, which would wrap the error value to 0. For "abc" the length is 3 and
    // the block holds 4, terminator included.
    if (length == static_cast<size_t>(-1)) return nullptr;
    To* converted = checked_array<To>(length + 1);
    if (converted) converter(converted, text, length + 1);
    return converted;
}

} // namespace

wchar_t* str_to_wide(const char* text) {
    return convert<wchar_t>(text, [](wchar_t* out, const char* in, size_t n) { return std::mbstowcs(out, in, n); });
}

char* wide_to_str(const wchar_t* text) {
    return convert<char>(text, [](char* out, const wchar_t* in, size_t n) { return std::wcstombs(out, in, n); });
}

// A negative count gives a vector holding just the final NULL. As failed entries are NULL too,
// walk it by count; each string and the vector are freed separately.
char** wide_vector_to_str(int count, const wchar_t* const* texts) {
    if (count < 0) count = 0;
    char** vector = checked_array<char*>(static_cast<size_t>(count) + 1);
    if (!vector) return nullptr;
    for (int i = 0; i < count; ++i) vector[i] = wide_to_str(texts[i]);
    vector[count] = nullptr;
    return vector;
}

} // namespace fen
