/*
 * Wraps the C string functions so that null texts are accepted, and builds new texts in blocks
 * from mem_alloc that the caller frees. The copying and appending functions write into the
 * caller's block and do not check its size. Number formatting and splitting first work out what
 * they need, then allocate the result once.
 */
#include "support/str.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/err.h"

namespace fen {

namespace {

int32_t decimal_digits(uint64_t magnitude) {
    // Starting at 1 gives zero its one digit; 1234 is divided three times and gives 4.
    int32_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

char* filled_text(int32_t width, char fill) {
    char* text = static_cast<char*>(mem_alloc(static_cast<size_t>(width) + 1));
    memset(text, fill, static_cast<size_t>(width));
    text[width] = '\0';
    return text;
}

} // namespace

char* str_alloc(size_t n) {
    if (n == 0) return nullptr;
    char* text = static_cast<char*>(mem_alloc(n + 1));
    text[0] = '\0';
    return text;
}

size_t str_len(const char* text) {
    return text ? strlen(text) : 0;
}

char* str_dup(const char* text) {
    // An empty text gives null here, whereas str_replace keeps it as an empty copy.
    if (!text || !*text) return nullptr;
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(mem_alloc(size));
    if (copy) memcpy(copy, text, size);
    return copy;
}

void str_replace(char** slot, const char* text) {
    char* copy = nullptr;
    if (text) {
        size_t size = strlen(text) + 1;
        copy = static_cast<char*>(mem_alloc(size));
        memcpy(copy, text, size);
    }
    free(*slot);
    *slot = copy;
}

void str_copy(char* destination, const char* source) {
    if (!destination) return;
    strcpy(destination, source ? source : "");
}

void str_ncopy(char* destination, const char* source, size_t n) {
    if (!destination) return;
    // strnlen stops after n characters, so the source needs no terminator within them.
    size_t len = source ? strnlen(source, n) : 0;
    if (len) memcpy(destination, source, len);
    destination[len] = '\0';
}

void str_cat(char* destination, const char* source) {
    if (destination && source) strcat(destination, source);
}

void str_ncat(char* destination, const char* source, size_t n) {
    // strncat adds a terminator after the n characters, so the destination needs room for its own
    // text plus n + 1 bytes.
    if (destination && source) strncat(destination, source, n);
}

int32_t str_eq(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return strcmp(a, b) == 0;
}

int32_t str_eq_n(const char* a, const char* b, size_t n) {
    if (!a || !b) return a == b;
    return strncmp(a, b, n) == 0;
}

void str_free(char** text) {
    if (!text || !*text) return;
    **text = '\0';
    free(*text);
    *text = nullptr;
}

char* str_format_int(int32_t value, int32_t width) {
    if (width < 1) return filled_text(0, ' ');
    // 64-bit magnitude so that INT32_MIN has one.
    int64_t wide = value;
    uint64_t magnitude = static_cast<uint64_t>(wide < 0 ? -wide : wide);
    int32_t digits = decimal_digits(magnitude);
    int32_t sign = value < 0 ? 1 : 0;
    char text[32];
    if (sign + digits <= width) {
        // The branches try the full number, then the asterisks, then the exponent form. 12345 has
        // 5 digits, so width 5 takes it whole. At width 3 the digit count needs 1 character and
        // width - 2 leaves 1 beside the leading digit and the "e", giving "1e4". At width 2
        // nothing is left, giving "**".
        snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    } else if (decimal_digits(static_cast<uint64_t>(digits)) + sign > width - 2) {
        return filled_text(width, '*');
    } else {
        int64_t scale = 1;
        for (int32_t i = 1; i < digits; ++i) scale *= 10;
        // The division cuts and does not round: 19999 also becomes "1e4". It keeps the sign, so
        // -12345 at width 4 gives "-1e4".
        snprintf(text, sizeof text, "%lde%d", static_cast<long>(wide / scale), digits - 1);
    }
    char* result = static_cast<char*>(mem_alloc(strlen(text) + 1));
    strcpy(result, text);
    return result;
}

void str_right_justify(char* text, int32_t width) {
    if (!text || width < 1) return;
    size_t len = strlen(text);
    size_t field = static_cast<size_t>(width);
    if (len >= field) return;
    // The ranges may overlap, hence memmove. For "42" at width 5, three bytes including the
    // terminator move to offset 3, then three blanks fill the front.
    memmove(text + (field - len), text, len + 1);
    memset(text, ' ', field - len);
}

char** str_split(const char* text, const char* delimiters) {
    if (!text) text = "";
    if (!delimiters) delimiters = "";
    size_t count = 0;
    // Counts the pieces with the same steps as the filling loop below, so the array is exactly
    // large enough. "a,,b" split at "," gives 2 pieces and 3 pointers.
    for (const char* p = text + strspn(text, delimiters); *p; p += strspn(p, delimiters)) {
        ++count;
        p += strcspn(p, delimiters);
    }
    // One block: the pointer array, then the copy the pieces point into.
    size_t array_size = (count + 1) * sizeof(char*);
    size_t text_size = strlen(text) + 1;
    char** pieces = static_cast<char**>(mem_alloc(array_size + text_size));
    char* copy = reinterpret_cast<char*>(pieces) + array_size;
    memcpy(copy, text, text_size);
    size_t n = 0;
    for (char* p = copy + strspn(copy, delimiters); *p; p += strspn(p, delimiters)) {
        pieces[n++] = p;
        p += strcspn(p, delimiters);
        // Ends the piece and steps over one delimiter; strspn skips the rest of the run. At the
        // end of the text there is nothing to step over, and moving on would leave the copy.
        if (*p) *p++ = '\0';
    }
    pieces[n] = nullptr;
    return pieces;
}

void str_split_free(char*** pieces) {
    if (!pieces) return;
    // The pieces lie in the same block as the array, so this one call releases them too and none
    // may be freed alone.
    free(*pieces);
    *pieces = nullptr;
}

} // namespace fen
