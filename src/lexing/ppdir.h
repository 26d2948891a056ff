// The directive names the line-start handler knows, with their codes.
#pragma once

#include <cstddef>

namespace fen {

enum PpDirective : int {
    PPDIR_IF = 0,
    PPDIR_IFDEF = 1,
    PPDIR_IFNDEF = 2,
    PPDIR_ELIF = 3,
    PPDIR_ELSE = 4,
    PPDIR_ENDIF = 5,
    PPDIR_DEFINE = 6,
    PPDIR_UNDEF = 7,
    PPDIR_INCLUDE = 8,
    PPDIR_ASSERT = 9,
    PPDIR_LINE = 10,
    PPDIR_IDENT = 11,
    PPDIR_ERROR = 12,
    PPDIR_PRAGMA = 13,
    PPDIR_UNASSERT = 14,
};

struct PpDirectiveRow {
    const char* name;
    PpDirective code;
};

// NULL when the name is no directive.
const PpDirectiveRow* ppdir_lookup(const char* name, size_t length);
size_t ppdir_count();

} // namespace fen
