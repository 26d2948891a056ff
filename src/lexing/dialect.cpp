/*
 * Turns a dialect name into the state that the rest of the lexer asks for: keyword table, number
 * and lower-cased name. One constant table drives it; selecting a row stores its values in
 * lex_dialect and then sets the preprocessor switches the row asks for. Keyword lookups read the
 * table chosen last.
 */
#include "lexing/dialect.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "lexing/tokens.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_include.h"
#include "support/err.h"

namespace fen {

DialectState lex_dialect{KW_ANSI, DIALECT_NONE, nullptr};

namespace {

struct DialectRow {
    const char* name;
    KeywordTableId table;
    bool standard_mode;
    bool ellipsis_non_std;
    bool backslash_paths;
    int id;
};

// Several names may share a table and a number: the GNU_RHEL names are all number 8, like GNU. A
// number may also differ where the table does not, as with DIAB and the MICROSOFT names. The first
// row must stay ANSI, since unknown names fall back to it.
constexpr DialectRow Dialects[] = {
    {"ANSI", KW_ANSI, true, false, false, 1},        {"KR78", KW_KR78, false, false, false, 2},
    {"SUN", KW_SUN, true, false, false, 3},          {"HP_ANSI", KW_HP_ANSI, true, false, false, 4},
    {"HP", KW_HP, false, false, false, 5},           {"MCC", KW_MCC, true, false, false, 6},
    {"MCC_STD", KW_MCC_STD, false, false, false, 7}, {"GNU", KW_GNU, true, true, false, 8},
    {"GNU_RHEL_3", KW_GNU, true, true, false, 8},    {"GNU_RHEL_4", KW_GNU, true, true, false, 8},
    {"GNU_RHEL_5", KW_GNU, true, true, false, 8},    {"GNU_RHEL_6", KW_GNU, true, true, false, 8},
    {"GNU_D950", KW_GNU, true, true, false, 9},      {"MICROSOFT_15", KW_MSC15, true, false, true, 10},
    {"MSC0800", KW_MSC15, true, false, true, 10},    {"MSC15", KW_MSC15, true, false, true, 10},
    {"MICROSOFT_20", KW_MSC, true, false, true, 11}, {"MSC0900", KW_MSC, true, false, true, 11},
    {"MSC40", KW_MSC, true, false, true, 11},        {"MICROSOFT_50", KW_MSC, true, false, true, 12},
    {"MSC50", KW_MSC, true, false, true, 12},        {"MSC1100", KW_MSC, true, false, true, 12},
    {"MICROSOFT_60", KW_MSC, true, false, true, 13}, {"MSC60", KW_MSC, true, false, true, 13},
    {"MICROSOFT_70", KW_MSC, true, false, true, 14}, {"MSC70", KW_MSC, true, false, true, 14},
    {"IAR", KW_IAR, true, false, false, 15},         {"DIAB", KW_MSC, true, false, true, 16},
    {"C99", KW_C99, true, false, false, 17},
};

// The whole name must match, in either case: "gnu" finds GNU, "GNU_RHEL" finds nothing.
const DialectRow* find_dialect(const char* name) {
    for (const DialectRow& row : Dialects) {
        if (strcasecmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

} // namespace

void lex_set_dialect(const char* name) {
    const DialectRow* row = find_dialect(name ? name : "");
    // Copied before the old name is freed below, so that the pointer from lex_get_dialect_name may
    // be passed in. A null name counts as an empty one, which matches no row and takes the warning
    // path.
    std::string kept = name ? name : "";
    if (!row) {
        std::string message = " unknown dialect " + kept + " : Ansi is assumed";
        err_warning(message.c_str());
        row = &Dialects[0];
        kept = "ansi";
    }
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // be; hence the cast.
    for (char& c : kept) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::free(lex_dialect.name);
    lex_dialect.name = strdup(kept.c_str());
    lex_dialect.table = row->table;
    lex_dialect.id = row->id;
    pp_allow_dollar();
    // A false column makes no call here, so that switch keeps the state it had.
    if (row->standard_mode) pp_set_standard_mode();
    if (row->ellipsis_non_std) pp_allow_ellipsis_non_std();
    if (row->backslash_paths) pp_set_backslash_paths();
}

const char* lex_get_dialect_name() {
    return lex_dialect.name;
}

bool dialect_has_c99_declarators() {
    // 8 is the length of "restrict". In the keyword tables this holds for C99 and GNU.
    const KeywordRow* row = lex_keyword_lookup("restrict", 8);
    return row != nullptr && row->token == kwRESTRICT;
}

void lex_dialect_reset_for_tests() {
    std::free(lex_dialect.name);
    lex_dialect = DialectState{KW_ANSI, DIALECT_NONE, nullptr};
    pp_dialect_reset_for_tests();
}

} // namespace fen
