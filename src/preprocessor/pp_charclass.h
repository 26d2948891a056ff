// The preprocessor's character classes, one byte per character code; the
// operator codes of #if expressions share the table.
#pragma once

#include <array>
#include <cstdint>

namespace fen {

enum PpClass : uint8_t {
    PPC_OTHER = 0,
    PPC_DIGIT = 1,
    PPC_IDENT = 2,
    PPC_QUOTE = 'A',
    PPC_DOT = 'B',
    PPC_BLANK = 'C',
    PPC_BACKSLASH = 'D',
    PPC_NUL = 'E',
};

extern std::array<uint8_t, 256> PpCharClass;

inline int pp_char_class(int c) {
    return PpCharClass[static_cast<unsigned char>(c)];
}
inline bool pp_is_ident_char(int c) {
    int k = pp_char_class(c);
    return k == PPC_IDENT || k == PPC_DIGIT;
}

// '$' becomes an identifier character for the rest of the run.
void pp_allow_dollar();
bool pp_dollar_allowed();
// Back to the table of a run in which no dialect was selected.
void pp_charclass_reset_for_tests();

} // namespace fen
