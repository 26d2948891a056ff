/*
 * Holds one keyword table per compiler dialect and finds a word's token and type bits in it. Each
 * table is made from the ANSI rows by a recipe: some words are removed, underscored spellings and
 * dialect rows are added, and then a hash over the finished rows is filled. All tables are built
 * together on the first access and stay unchanged after that, so the row pointers handed out
 * remain valid.
 */
#include "lexing/keyword_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lexing/tokens.h"

namespace fen {

namespace {

// A single bit for each word, so that the words of one declaration can be combined in a mask. Rows
// with 0 are told apart by their token alone.
constexpr uint32_t B_CHAR = 0x1, B_INT = 0x2, B_LONG = 0x4, B_SHORT = 0x8, B_SIGNED = 0x10, B_UNSIGNED = 0x20,
                   B_FLOAT = 0x40, B_DOUBLE = 0x80, B_VOID = 0x100, B_EXTERN = 0x800, B_STATIC = 0x1000,
                   B_TYPEDEF = 0x2000, B_BOOL = 0x4000, B_COMPLEX = 0x8000, B_IMAGINARY = 0x10000, B_INLINE = 0x20000;

// The base of every table. A change here reaches each dialect whose recipe does not remove or
// replace the row.
constexpr KeywordRow AnsiRows[] = {
    {"asm", ASM, 0},
    {"auto", SPECIFICATEUR_DE_STORAGE, 0},
    {"break", BREAK, 0},
    {"case", CASE, 0},
    {"char", SPECIFICATEUR_DE_TYPE, B_CHAR},
    {"const", kwCONST, 0},
    {"continue", CONTINUE, 0},
    {"default", DEFAULT, 0},
    {"do", DO, 0},
    {"double", SPECIFICATEUR_DE_TYPE, B_DOUBLE},
    {"else", ELSE, 0},
    {"enum", ENUM, 0},
    {"extern", SPECIFICATEUR_DE_STORAGE, B_EXTERN},
    {"float", SPECIFICATEUR_DE_TYPE, B_FLOAT},
    {"for", FOR, 0},
    {"goto", GOTO, 0},
    {"if", IF, 0},
    {"int", SPECIFICATEUR_DE_TYPE, B_INT},
    {"long", SPECIFICATEUR_DE_TYPE, B_LONG},
    {"register", SPECIFICATEUR_DE_STORAGE, 0},
    {"return", RETURN, 0},
    {"short", SPECIFICATEUR_DE_TYPE, B_SHORT},
    {"signed", SPECIFICATEUR_DE_TYPE, B_SIGNED},
    {"sizeof", SIZEOF, 0},
    {"static", SPECIFICATEUR_DE_STORAGE, B_STATIC},
    {"struct", STRUCT, 0},
    {"switch", SWITCH, 0},
    {"typedef", SPECIFICATEUR_DE_STORAGE, B_TYPEDEF},
    {"union", UNION, 0},
    {"unsigned", SPECIFICATEUR_DE_TYPE, B_UNSIGNED},
    {"void", SPECIFICATEUR_DE_TYPE, B_VOID},
    {"volatile", VOLATILE, 0},
    {"while", WHILE, 0},
};

// inline is a storage word with a bit of its own here, while the MCC and Microsoft rows give it
// the token of a type qualifier.
constexpr KeywordRow C99Rows[] = {
    {"_Bool", SPECIFICATEUR_DE_TYPE, B_BOOL},
    {"_Complex", SPECIFICATEUR_DE_TYPE, B_COMPLEX},
    {"_Imaginary", SPECIFICATEUR_DE_TYPE, B_IMAGINARY},
    {"inline", SPECIFICATEUR_DE_STORAGE, B_INLINE},
    {"restrict", kwRESTRICT, 0},
};

// asm is in the ANSI rows too. This row takes its place, so the MCC tables return ASM_MCC68K for
// it.
constexpr KeywordRow MccRows[] = {
    {"asm", ASM_MCC68K, 0},
    {"inline", QUALIFICATEUR_DE_TYPE, 0},
    {"interrupt", QUALIFICATEUR_DE_TYPE, 0},
    {"packed", QUALIFICATEUR_DE_TYPE, 0},
    {"unpacked", QUALIFICATEUR_DE_TYPE, 0},
    {"typeof", TYPEOF, 0},
};

// The GNU words that the GNU table alone has: attributes, the varargs type
// and plain typeof.
constexpr KeywordRow GnuRows[] = {
    {"__attribute__", ATTRIBUTE, 0},
    {"__builtin_va_list", SPECIFICATEUR_DE_TYPE, 0},
    {"typeof", TYPEOF, 0},
};

// The double-underscore spellings that the GNU compiler reads in every one of
// its language modes, so that headers and code built for ISO C use them too:
// each reads as the keyword it spells. __real__ and __imag__ take a token that
// no rule of the grammar takes, so that they are a syntax error, not a call.
constexpr KeywordRow GccSpellingRows[] = {
    {"__alignof", ALIGNOF, 0},
    {"__alignof__", ALIGNOF, 0},
    {"__asm", ASM, 0},
    {"__asm__", ASM, 0},
    {"__const", kwCONST, 0},
    {"__const__", kwCONST, 0},
    {"__imag__", UNARY, 0},
    {"__inline", SPECIFICATEUR_DE_STORAGE, B_INLINE},
    {"__inline__", SPECIFICATEUR_DE_STORAGE, B_INLINE},
    {"__real__", UNARY, 0},
    {"__restrict", kwRESTRICT, 0},
    {"__restrict__", kwRESTRICT, 0},
    {"__signed", SPECIFICATEUR_DE_TYPE, B_SIGNED},
    {"__signed__", SPECIFICATEUR_DE_TYPE, B_SIGNED},
    {"__typeof", TYPEOF, 0},
    {"__typeof__", TYPEOF, 0},
    {"__volatile", VOLATILE, 0},
    {"__volatile__", VOLATILE, 0},
};

// Microsoft keywords come with one and with two leading underscores.
constexpr KeywordRow MscWords[] = {
    {"based", BASED, 0},
    {"cdecl", QUALIFICATEUR_DE_TYPE, 0},
    {"fastcall", QUALIFICATEUR_DE_TYPE, 0},
    {"inline", QUALIFICATEUR_DE_TYPE, 0},
    {"stdcall", QUALIFICATEUR_DE_TYPE, 0},
    {"except", EXCEPT, 0},
    {"finally", FINALLY, 0},
    {"leave", LEAVE, 0},
    {"try", TRY, 0},
    {"int8", SPECIFICATEUR_DE_TYPE, 0},
    {"int16", SPECIFICATEUR_DE_TYPE, 0},
    {"int32", SPECIFICATEUR_DE_TYPE, 0},
    {"int64", SPECIFICATEUR_DE_TYPE, 0},
};
// Spellings without underscores, added to those made from MscWords: cdecl, _cdecl and __cdecl all
// become keywords.
constexpr KeywordRow MscBareRows[] = {
    {"cdecl", QUALIFICATEUR_DE_TYPE, 0},
};

constexpr KeywordRow Msc15Words[] = {
    {"based", BASED, 0},
    {"cdecl", QUALIFICATEUR_DE_TYPE, 0},
    {"export", QUALIFICATEUR_DE_TYPE, 0},
    {"far", QUALIFICATEUR_DE_TYPE, 0},
    {"fastcall", QUALIFICATEUR_DE_TYPE, 0},
    {"fortran", QUALIFICATEUR_DE_TYPE, 0},
    {"huge", QUALIFICATEUR_DE_TYPE, 0},
    {"inline", QUALIFICATEUR_DE_TYPE, 0},
    {"interrupt", QUALIFICATEUR_DE_TYPE, 0},
    {"loadds", QUALIFICATEUR_DE_TYPE, 0},
    {"near", QUALIFICATEUR_DE_TYPE, 0},
    {"pascal", QUALIFICATEUR_DE_TYPE, 0},
    {"saveregs", QUALIFICATEUR_DE_TYPE, 0},
    {"segment", SPECIFICATEUR_DE_TYPE, 0},
    {"segname", TYPEOF, 0},
};
// Only these four are also keywords without underscores; "pascal", for one, stays an identifier
// unless written _pascal or __pascal.
constexpr KeywordRow Msc15BareRows[] = {
    {"cdecl", QUALIFICATEUR_DE_TYPE, 0},
    {"far", QUALIFICATEUR_DE_TYPE, 0},
    {"huge", QUALIFICATEUR_DE_TYPE, 0},
    {"near", QUALIFICATEUR_DE_TYPE, 0},
};

// Taken as spelled, without underscored forms. bit, sfr and sfrp carry the bit of int and so count
// as int types.
constexpr KeywordRow IarRows[] = {
    {"ANSI_main", QUALIFICATEUR_DE_TYPE, 0},
    {"C_task", QUALIFICATEUR_DE_TYPE, 0},
    {"banked", QUALIFICATEUR_DE_TYPE, 0},
    {"banked_func", QUALIFICATEUR_DE_TYPE, 0},
    {"dir", QUALIFICATEUR_DE_TYPE, 0},
    {"far", QUALIFICATEUR_DE_TYPE, 0},
    {"far_func", QUALIFICATEUR_DE_TYPE, 0},
    {"huge", QUALIFICATEUR_DE_TYPE, 0},
    {"monitor", QUALIFICATEUR_DE_TYPE, 0},
    {"near", QUALIFICATEUR_DE_TYPE, 0},
    {"near_func", QUALIFICATEUR_DE_TYPE, 0},
    {"no_init", QUALIFICATEUR_DE_TYPE, 0},
    {"non_banked", QUALIFICATEUR_DE_TYPE, 0},
    {"tiny", QUALIFICATEUR_DE_TYPE, 0},
    {"tiny_func", QUALIFICATEUR_DE_TYPE, 0},
    {"version_2", QUALIFICATEUR_DE_TYPE, 0},
    {"zpage", QUALIFICATEUR_DE_TYPE, 0},
    {"bit", SPECIFICATEUR_DE_TYPE, B_INT},
    {"sfr", SPECIFICATEUR_DE_TYPE, B_INT},
    {"sfrp", SPECIFICATEUR_DE_TYPE, B_INT},
    {"ccr_mask", INTERRUPT, 0},
    {"interrupt", INTERRUPT, 0},
};

// This word can only be found if the lexer takes '$' as part of a name, which lex_set_dialect
// allows for all dialects.
constexpr KeywordRow SunRows[] = {
    {"std_$call", SPECIFICATEUR_DE_STORAGE, 0},
};

using Rows = std::span<const KeywordRow>;

// How a table differs from the ANSI table. An added row replaces the ANSI row
// of the same keyword; underscored words come with one and with two leading
// underscores.
struct TableRecipe {
    KeywordTableId id;
    bool without_kr78_words; // const, signed, volatile
    bool without_asm;
    // A later list wins over an earlier one for the same keyword. Unused entries are empty spans
    // and add nothing.
    std::array<Rows, 3> added; // in this order
    Rows underscored;
};

// The order of the recipes is free, as build stores each table under its id.
constexpr TableRecipe Recipes[] = {
    {KW_ANSI, false, false, {GccSpellingRows}, {}},
    {KW_HP_ANSI, false, false, {}, {}},
    {KW_KR78, true, false, {}, {}},
    {KW_HP, true, false, {}, {}},
    {KW_SUN, true, false, {SunRows}, {}},
    {KW_C99, false, false, {C99Rows, GccSpellingRows}, {}},
    {KW_MCC, false, false, {MccRows}, {}},
    {KW_MCC_STD, true, false, {MccRows}, {}},
    {KW_GNU, false, false, {C99Rows, GnuRows, GccSpellingRows}, {}},
    {KW_MSC, false, true, {MscBareRows}, MscWords},
    {KW_MSC15, false, true, {Msc15BareRows}, Msc15Words},
    {KW_IAR, false, false, {IarRows}, {}},
};
// Only the number is checked. Each id must also appear just once: a table that is never built has
// slots of 0 instead of -1, and kwtab_lookup would not find an empty slot to stop at.
static_assert(std::size(Recipes) == KW_TABLE_COUNT);

constexpr std::string_view Kr78Missing[] = {"const", "signed", "volatile"};

// Slots of one open-addressed hash per table; the hash only has to spread the keywords.
constexpr size_t SlotCount = 256;

struct KeywordTable {
    // A deque, because rows keep pointers into these strings and push_back on a deque does not
    // move the elements it has. A vector would move them as it grows, and short strings hold their
    // characters inside the object.
    std::deque<std::string> spellings; // the underscored keywords
    std::vector<KeywordRow> rows;
    // Index into rows, -1 for an empty slot.
    std::array<int16_t, SlotCount> slots;
    // Lets a lookup pass over most other keywords without touching their text. A keyword must not
    // be longer than 255 characters.
    std::array<uint8_t, SlotCount> lengths; // of the keyword in the same slot
};

// The length must not be 0, as the last character is read. For "if" the sum is 2*37 + 105*31 +
// 102*7 + 102*3 = 4349, which gives slot 253.
size_t slot_of(const char* text, size_t length) {
    auto at = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(text[i])); };
    return (length * 37 + at(0) * 31 + at(length - 1) * 7 + at(length / 2) * 3) % SlotCount;
}

void add_rows(std::vector<KeywordRow>& rows, Rows added) {
    for (const KeywordRow& row : added) {
        auto same = std::find_if(rows.begin(), rows.end(),
                                 [&](const KeywordRow& r) { return std::strcmp(r.keyword, row.keyword) == 0; });
        // A replaced row keeps its position, so a keyword stands in the table once.
        if (same != rows.end()) {
            *same = row;
        } else {
            rows.push_back(row);
        }
    }
}

void build(KeywordTable& table, const TableRecipe& recipe) {
    std::vector<KeywordRow>& rows = table.rows;
    rows.assign(std::begin(AnsiRows), std::end(AnsiRows));
    // Removal comes before the additions, so a recipe can drop an ANSI word and still bring its
    // own row for it.
    std::erase_if(rows, [&](const KeywordRow& row) {
        std::string_view keyword = row.keyword;
        if (recipe.without_asm && keyword == "asm") return true;
        return recipe.without_kr78_words &&
               std::find(std::begin(Kr78Missing), std::end(Kr78Missing), keyword) != std::end(Kr78Missing);
    });
    // "int8" becomes "_int8" and "__int8". These rows are appended without a search for
    // duplicates, so an underscored list must not repeat a word.
    for (const char* prefix : {"_", "__"}) {
        for (const KeywordRow& word : recipe.underscored) {
            table.spellings.push_back(std::string(prefix) + word.keyword);
            rows.push_back({table.spellings.back().c_str(), word.token, word.bits});
        }
    }
    for (Rows added : recipe.added) add_rows(rows, added);
    table.slots.fill(-1);
    // Slots hold row indices, so this must wait until no row is added or removed any more. On a
    // collision the next free slot is taken, with 0 following 255. There must be fewer rows than
    // slots; MSC15, the largest table, has 66 for 256.
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t length = std::strlen(rows[i].keyword);
        size_t slot = slot_of(rows[i].keyword, length);
        while (table.slots[slot] >= 0) slot = (slot + 1) % SlotCount;
        table.slots[slot] = static_cast<int16_t>(i);
        table.lengths[slot] = static_cast<uint8_t>(length);
    }
}

const KeywordTable& table_of(KeywordTableId id) {
    // The initializer of a local static runs once, even with several threads. The array is never
    // deleted, so lookups still work while other static objects are being destroyed.
    static const std::array<KeywordTable, KW_TABLE_COUNT>& tables = *[] {
        auto* built = new std::array<KeywordTable, KW_TABLE_COUNT>();
        for (const TableRecipe& recipe : Recipes) build((*built)[recipe.id], recipe);
        return built;
    }();
    return tables[id];
}

} // namespace

const KeywordRow* kwtab_lookup(KeywordTableId id, const char* text, size_t length) {
    // slot_of reads the last character, so an empty word must leave before it.
    if (length == 0) return nullptr;
    const KeywordTable& table = table_of(id);
    for (size_t slot = slot_of(text, length);; slot = (slot + 1) % SlotCount) {
        int16_t index = table.slots[slot];
        // An empty slot ends the probe: build would have put the keyword here at the latest.
        if (index < 0) return nullptr;
        // With equal lengths memcmp stays within both texts, so the caller's text needs no
        // terminating null.
        if (table.lengths[slot] != length) continue;
        const KeywordRow& row = table.rows[static_cast<size_t>(index)];
        if (std::memcmp(row.keyword, text, length) == 0) return &row;
    }
}

size_t kwtab_size(KeywordTableId id) {
    return table_of(id).rows.size();
}

// The rows stand in the order in which build added them, not sorted; kwtab_size gives their
// number.
const KeywordRow* kwtab_rows(KeywordTableId id) {
    return table_of(id).rows.data();
}

} // namespace fen
