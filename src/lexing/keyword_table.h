// The keyword tables of the dialects: keyword text to token code and the
// declaration-specifier bits of the keyword.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fen {

struct KeywordRow {
    const char* keyword;
    int32_t token;
    uint32_t bits;
};

enum KeywordTableId : int {
    KW_ANSI,
    KW_HP_ANSI,
    KW_KR78,
    KW_HP,
    KW_SUN,
    KW_C99,
    KW_MCC,
    KW_MCC_STD,
    KW_GNU,
    KW_MSC,
    KW_MSC15,
    KW_IAR,
    KW_TABLE_COUNT,
};

// Exact, case-sensitive match of the whole text; NULL when it is no keyword.
const KeywordRow* kwtab_lookup(KeywordTableId table, const char* text, size_t length);
size_t kwtab_size(KeywordTableId table);
const KeywordRow* kwtab_rows(KeywordTableId table);

} // namespace fen
