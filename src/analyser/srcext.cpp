/*
 * Keeps the pattern list as one string and tests names by plain substring search, not by wildcard
 * matching.
 */
#include "analyser/srcext.h"

#include <cstring>
#include <string>
#include <string_view>

namespace fen {

namespace {

constexpr const char* DefaultPatterns = "*.c;*.C;";

std::string patterns;

} // namespace

const char* srcext_list() {
    // Filled on first reading: patterns added before it replace the defaults, later ones extend
    // them.
    if (patterns.empty()) patterns = DefaultPatterns;
    return patterns.c_str();
}

void srcext_add(const char* text) {
    if (!text) {
        patterns.clear();
        return;
    }
    patterns += text;
    patterns += ';';
}

int srcext_is_source(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (!dot) return 0;
    // For "a.c" the probe is "*.c;", whose ';' keeps it from matching "*.cpp;".
    std::string probe = std::string("*") + dot + ";";
    return std::string_view(srcext_list()).find(probe) != std::string_view::npos;
}

} // namespace fen
