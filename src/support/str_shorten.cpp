/*
 * Returns a null or short enough text unchanged and cuts a longer one: "abcdef" at n = 4 becomes
 * "abc.".
 */
#include "support/str_shorten.h"

#include <cstring>
#include <string>

namespace fen {

const char* str_shorten(const char* text, int n) {
    static std::string shortened;
    if (!text || std::strlen(text) <= static_cast<size_t>(n < 0 ? 0 : n)) return text;
    // For n of 1 or less no character is kept and the result is "." alone.
    shortened.assign(text, n > 1 ? static_cast<size_t>(n - 1) : 0);
    shortened += '.';
    return shortened.c_str();
}

} // namespace fen
