// Dialects and their keyword tables.
#include "test_lex_fixture.h"

#include <cstring>

#include "lexing/dialect.h"
#include "lexing/keyword_table.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_dialect.h"

namespace fen::test {
namespace {

// Checks the keyword tables directly, then the choice of a dialect by name and its effect on
// lexing. lex_set_dialect selects the keyword table together with the preprocessor's standard and
// ellipsis modes, and yylex then classifies names by that table. The table tests need no lexer
// state, so they run without a fixture, while the dialect and the input text are global and call
// for one. Within a test, restart resets the preprocessor and lexer before a further text is
// pushed.
class DialectTest : public LexTest {};

TEST(KeywordTable, RowCounts) {
    struct CountCase {
        KeywordTableId table;
        size_t rows;
    };
    // Adding a row to a table or dropping one has to be matched by its count here.
    const CountCase cases[] = {
        // ANSI, C99 and GNU also read the compiler's 18 double-underscore spellings.
        {KW_ANSI, 51}, {KW_HP_ANSI, 33}, {KW_KR78, 30}, {KW_HP, 30},  {KW_SUN, 31},   {KW_C99, 56},
        {KW_MCC, 38},  {KW_MCC_STD, 35}, {KW_GNU, 59},  {KW_MSC, 59}, {KW_MSC15, 66}, {KW_IAR, 55},
    };
    for (const CountCase& c : cases) EXPECT_EQ(kwtab_size(c.table), c.rows) << c.table;
}

TEST(KeywordTable, EveryRowIsFoundAndNothingElse) {
    // The loop runs over an int because an enumeration value cannot be incremented directly.
    for (int t = 0; t < KW_TABLE_COUNT; ++t) {
        auto table = static_cast<KeywordTableId>(t);
        const KeywordRow* rows = kwtab_rows(table);
        for (size_t i = 0; i < kwtab_size(table); ++i) {
            const char* keyword = rows[i].keyword;
            // Comparing addresses, not spellings, also catches a keyword entered twice, since a
            // lookup can return only one of the two rows.
            EXPECT_EQ(kwtab_lookup(table, keyword, std::strlen(keyword)), &rows[i]) << keyword;
            // Cutting the last letter checks that a lookup respects the given length: "whil" must
            // not find "while". Where the shorter word is found, it has to be a keyword in its own
            // right.
            std::string prefix(keyword, std::strlen(keyword) - 1);
            const KeywordRow* shorter = kwtab_lookup(table, prefix.c_str(), prefix.size());
            if (shorter) {
                EXPECT_EQ(shorter->keyword, prefix); // "sfr" beside "sfrp"
            }
        }
        // Lookups are case-sensitive, and a keyword followed by one more letter is not a match.
        EXPECT_EQ(kwtab_lookup(table, "While", 5), nullptr);
        EXPECT_EQ(kwtab_lookup(table, "whilex", 6), nullptr);
    }
}

TEST(KeywordTable, RowsOfTheDialects) {
    struct RowCase {
        KeywordTableId table;
        const char* keyword;
        int token; // 0: no keyword
        // Separates keywords that share a token: "static" and "inline" are both storage
        // specifiers, with 0x1000 and 0x20000 here.
        uint32_t bits;
    };
    // Rows with token 0 mark where the dialects part. For example, "typeof" is a keyword in the
    // GNU table but not in the ANSI one, which has "__typeof" instead.
    const RowCase cases[] = {
        {KW_ANSI, "static", SPECIFICATEUR_DE_STORAGE, 0x1000},
        {KW_ANSI, "unsigned", SPECIFICATEUR_DE_TYPE, 0x20},
        {KW_ANSI, "asm", ASM, 0},
        {KW_KR78, "const", 0, 0},
        {KW_SUN, "std_$call", SPECIFICATEUR_DE_STORAGE, 0},
        {KW_SUN, "volatile", 0, 0},
        {KW_C99, "_Imaginary", SPECIFICATEUR_DE_TYPE, 0x10000},
        {KW_C99, "inline", SPECIFICATEUR_DE_STORAGE, 0x20000},
        {KW_C99, "restrict", kwRESTRICT, 0},
        {KW_MCC, "asm", ASM_MCC68K, 0},
        {KW_MCC, "packed", QUALIFICATEUR_DE_TYPE, 0},
        {KW_MCC_STD, "signed", 0, 0},
        {KW_MCC_STD, "typeof", TYPEOF, 0},
        {KW_GNU, "__inline__", SPECIFICATEUR_DE_STORAGE, 0x20000},
        {KW_GNU, "__signed__", SPECIFICATEUR_DE_TYPE, 0x10},
        {KW_GNU, "_Bool", SPECIFICATEUR_DE_TYPE, 0x4000},
        {KW_GNU, "__const", kwCONST, 0},
        {KW_GNU, "typeof", TYPEOF, 0},
        {KW_GNU, "__alignof", ALIGNOF, 0},
        {KW_GNU, "__real__", UNARY, 0},
        {KW_ANSI, "__typeof", TYPEOF, 0},
        {KW_ANSI, "__inline", SPECIFICATEUR_DE_STORAGE, 0x20000},
        {KW_ANSI, "__restrict__", kwRESTRICT, 0},
        {KW_ANSI, "typeof", 0, 0},
        {KW_C99, "__volatile", VOLATILE, 0},
        {KW_C99, "__signed", SPECIFICATEUR_DE_TYPE, 0x10},
        {KW_C99, "__asm__", ASM, 0},
        {KW_HP_ANSI, "__typeof__", 0, 0},
        {KW_MSC, "asm", 0, 0},
        {KW_MSC, "__int64", SPECIFICATEUR_DE_TYPE, 0},
        {KW_MSC, "_try", TRY, 0},
        {KW_MSC, "cdecl", QUALIFICATEUR_DE_TYPE, 0},
        {KW_MSC, "stdcall", 0, 0},
        {KW_MSC15, "__segname", TYPEOF, 0},
        {KW_MSC15, "far", QUALIFICATEUR_DE_TYPE, 0},
        {KW_MSC15, "_based", BASED, 0},
        {KW_IAR, "sfrp", SPECIFICATEUR_DE_TYPE, 0x2},
        {KW_IAR, "ccr_mask", INTERRUPT, 0},
        {KW_IAR, "asm", ASM, 0},
    };
    for (const RowCase& c : cases) {
        const KeywordRow* row = kwtab_lookup(c.table, c.keyword, std::strlen(c.keyword));
        // A word that is no keyword has no row, so there is no token or bits left to compare.
        if (c.token == 0) {
            EXPECT_EQ(row, nullptr) << c.keyword;
            continue;
        }
        // This has to be an assertion that ends the test, because the next lines read through the
        // pointer.
        ASSERT_NE(row, nullptr) << c.keyword;
        EXPECT_EQ(row->token, c.token) << c.keyword;
        EXPECT_EQ(row->bits, c.bits) << c.keyword;
    }
}

TEST_F(DialectTest, SelectionByName) {
    struct SelectCase {
        const char* name;
        KeywordTableId table;
        int id;
        // The name as stored, in lower case whatever the case of the request: "Msc1100" is kept as
        // "msc1100".
        const char* kept;
        int standard;
        int ellipsis;
    };
    // Different dialects can share a table and still have their own id: "Msc1100" and "diab" both
    // use KW_MSC, with ids 12 and 16.
    const SelectCase cases[] = {
        {"GNU_RHEL_5", KW_GNU, 8, "gnu_rhel_5", 1, 1},
        {"gnu_d950", KW_GNU, 9, "gnu_d950", 1, 1},
        {"KR78", KW_KR78, 2, "kr78", 0, 0},
        {"Msc1100", KW_MSC, 12, "msc1100", 1, 0},
        {"MICROSOFT_15", KW_MSC15, 10, "microsoft_15", 1, 0},
        {"diab", KW_MSC, 16, "diab", 1, 0},
        {"C99", KW_C99, 17, "c99", 1, 0},
        {"MCC_STD", KW_MCC_STD, 7, "mcc_std", 0, 0},
    };
    for (const SelectCase& c : cases) {
        // Starts each case from the initial dialect, so that a setting left by the case before
        // cannot make this one pass.
        lex_dialect_reset_for_tests();
        lex_set_dialect(c.name);
        EXPECT_EQ(lex_dialect.table, c.table) << c.name;
        EXPECT_EQ(lex_dialect_id(), c.id) << c.name;
        EXPECT_STREQ(lex_get_dialect_name(), c.kept);
        EXPECT_EQ(pp_standard_mode(), c.standard) << c.name;
        EXPECT_EQ(pp_ellipsis_non_std_allowed(), c.ellipsis) << c.name;
        // Dollar signs are allowed in every dialect listed, so the cases carry no column for it.
        EXPECT_TRUE(pp_dollar_allowed());
    }
}

TEST_F(DialectTest, UnknownNameWarnsAndSelectsAnsi) {
    testing::internal::CaptureStderr();
    lex_set_dialect("foo");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unknown dialect foo"), std::string::npos) << err;
    // The fallback replaces the name, the id and the table together; the unknown name is not kept.
    EXPECT_STREQ(lex_get_dialect_name(), "ansi");
    EXPECT_EQ(lex_dialect_id(), 1);
    EXPECT_EQ(lex_dialect.table, KW_ANSI);
}

TEST_F(DialectTest, KeywordsFollowTheDialect) {
    lex_set_dialect("KR78");
    // The K&R table has no "const", so it lexes as an identifier, and so does "While" because of
    // its capital.
    EXPECT_EQ(tokens_of("const int While"), (std::vector<int>{IDENTIFICATEUR, SPECIFICATEUR_DE_TYPE, IDENTIFICATEUR}));
    restart();
    lex_set_dialect("MSC50");
    EXPECT_EQ(tokens_of("asm __int64"), (std::vector<int>{IDENTIFICATEUR, SPECIFICATEUR_DE_TYPE}));
    restart();
    lex_set_dialect("MCC");
    // In this dialect asm has a token of its own, distinct from the ASM of the ANSI table.
    EXPECT_EQ(lex_one("asm"), ASM_MCC68K);
    restart();
    lex_set_dialect("ANSI");
    EXPECT_EQ(lex_one("long"), SPECIFICATEUR_DE_TYPE);
    // The token only says that this is a type specifier; the bit that arrives in value tells which
    // one.
    EXPECT_EQ(value.spec_bits, 0x4u);
}

} // namespace
} // namespace fen::test
