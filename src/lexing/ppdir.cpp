/*
 * Finds a directive by a linear search of a constant table; the row returned points into that
 * table and stays valid for the whole run.
 */
#include "lexing/ppdir.h"

#include <cstring>
#include <iterator>

namespace fen {

namespace {

constexpr PpDirectiveRow Directives[] = {
    {"if", PPDIR_IF},           {"ifdef", PPDIR_IFDEF},   {"ifndef", PPDIR_IFNDEF},     {"elif", PPDIR_ELIF},
    {"else", PPDIR_ELSE},       {"endif", PPDIR_ENDIF},   {"define", PPDIR_DEFINE},     {"undef", PPDIR_UNDEF},
    {"include", PPDIR_INCLUDE}, {"assert", PPDIR_ASSERT}, {"line", PPDIR_LINE},         {"ident", PPDIR_IDENT},
    {"error", PPDIR_ERROR},     {"pragma", PPDIR_PRAGMA}, {"unassert", PPDIR_UNASSERT},
};

} // namespace

const PpDirectiveRow* ppdir_lookup(const char* name, size_t length) {
    // The bounds are the lengths of "if" and "unassert"; a longer directive needs a wider range.
    if (length < 2 || length > 8) return nullptr;
    for (const PpDirectiveRow& row : Directives) {
        // The terminator test rejects mere prefixes: "ifn" agrees with "ifndef" for 3 characters,
        // but row.name[3] is 'd'.
        if (row.name[0] == name[0] && std::strncmp(row.name, name, length) == 0 && row.name[length] == '\0') {
            return &row;
        }
    }
    return nullptr;
}

size_t ppdir_count() {
    return std::size(Directives);
}

} // namespace fen
