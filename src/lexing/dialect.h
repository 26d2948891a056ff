// The compiler dialect of the analysis: its keyword table, its number and the
// preprocessor switches it sets.
#pragma once

#include <cstddef>

#include "lexing/keyword_table.h"

namespace fen {

enum DialectNumber : int {
    DIALECT_NONE = 0,
    DIALECT_ANSI = 1,
    DIALECT_MCC = 6,
    DIALECT_MCC_STD = 7,
    DIALECT_IAR = 15,
};

struct DialectState {
    KeywordTableId table;
    int id;     // DialectId
    char* name; // lower-cased name of the last selection
};

extern DialectState lex_dialect;

// An unknown name warns and selects ANSI under the name "ansi".
void lex_set_dialect(const char* name);
const char* lex_get_dialect_name();
inline int lex_dialect_id() {
    return lex_dialect.id;
}
inline const KeywordRow* lex_keyword_lookup(const char* text, size_t length) {
    return kwtab_lookup(lex_dialect.table, text, length);
}
// C99's declarator forms (the parameter arrays' "[static 5]", "[*]") belong
// to the dialects whose keywords include C99's restrict.
bool dialect_has_c99_declarators();
void lex_dialect_reset_for_tests();

} // namespace fen
