/*
 * Covers the string helpers, with weight on null and empty arguments, exact buffer sizes and
 * overlapping memory. Several helpers return heap text that the caller must free, so take and
 * split copy such results into standard strings and release the originals. Null and empty text are
 * not treated alike throughout, and the tests fix which helper does what.
 */
#include "support/str.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace fen {
namespace {

// Takes ownership of text. A null becomes "<null>", so that it shows up as a readable mismatch.
std::string take(char* text) {
    std::string s = text ? text : "<null>";
    free(text);
    return s;
}

TEST(Str, NullTolerantBasics) {
    EXPECT_EQ(str_alloc(0), nullptr);
    char* block = str_alloc(4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], '\0');
    str_free(&block);
    EXPECT_EQ(block, nullptr);
    // Freeing clears the pointer, so a repeated call meets null and has to tolerate it.
    str_free(&block);

    EXPECT_EQ(str_len(nullptr), 0u);
    EXPECT_EQ(str_dup(nullptr), nullptr);
    // Duplicating empty text gives null, just as for null, whereas str_eq below tells the two
    // apart.
    EXPECT_EQ(str_dup(""), nullptr);
    EXPECT_EQ(take(str_dup("abc")), "abc");

    EXPECT_EQ(str_eq(nullptr, nullptr), 1);
    EXPECT_EQ(str_eq(nullptr, ""), 0);
    EXPECT_EQ(str_eq("", nullptr), 0);
    EXPECT_EQ(str_eq("ab", "ab"), 1);
    EXPECT_EQ(str_eq("ab", "abc"), 0);
    EXPECT_EQ(str_eq_n("abX", "abY", 2), 1);
    EXPECT_EQ(str_eq_n("abX", "abY", 3), 0);
    EXPECT_EQ(str_eq_n(nullptr, "a", 1), 0);
}

TEST(Str, ReplaceCopiesBeforeFreeingItsOwnText) {
    char* slot = nullptr;
    // Empty text is stored as a real empty string here, unlike with str_dup. Just null empties the
    // slot.
    str_replace(&slot, "");
    ASSERT_NE(slot, nullptr);
    EXPECT_STREQ(slot, "");
    str_replace(&slot, "abc");
    // The source lies inside the block that is being replaced.
    str_replace(&slot, slot + 1);
    EXPECT_STREQ(slot, "bc");
    str_replace(&slot, nullptr);
    EXPECT_EQ(slot, nullptr);
}

TEST(Str, CopyAndConcatenate) {
    // Filled to the end so that a missing terminator would show in the comparison.
    char dest[16] = "xxxxxxxxxxxxxxx";
    str_copy(dest, nullptr);
    EXPECT_STREQ(dest, "");
    str_copy(dest, "hello");
    EXPECT_STREQ(dest, "hello");
    str_copy(nullptr, "ignored");

    char small[4] = "zzz";
    // The count leaves out the terminator, so 3 characters need all 4 bytes.
    str_ncopy(small, "abcdef", 3);
    EXPECT_STREQ(small, "abc");
    str_ncopy(small, "ab", 3);
    EXPECT_STREQ(small, "ab");
    str_ncopy(small, nullptr, 3);
    EXPECT_STREQ(small, "");

    str_copy(dest, "ab");
    str_cat(dest, "cd");
    str_cat(dest, nullptr);
    str_cat(nullptr, "cd");
    str_ncat(dest, "efgh", 2);
    EXPECT_STREQ(dest, "abcdef");
}

TEST(Str, FormatIntFitsFieldWidth) {
    struct Case {
        int32_t value;
        int32_t width;
        const char* expected;
    };
    // A number too wide for its field is cut to its leading digit and an exponent: 123456 in 4
    // columns gives 1e5. If that does not fit either, stars fill the field, as for -12345 in 3.
    // Ten-digit values need a column more than their short form takes: 1e9 is refused at 3 and
    // accepted at 4. Widths of zero or less give empty text.
    const Case cases[] = {
        {0, 1, "0"},
        {42, 4, "42"},
        {-42, 3, "-42"},
        {123456, 4, "1e5"},
        {-12345, 4, "-1e4"},
        {-12345, 3, "***"},
        {123456, 2, "**"},
        {1234567890, 3, "***"},
        {1234567890, 4, "1e9"},
        {10, 1, "*"},
        {INT_MAX, 10, "2147483647"},
        {INT_MIN, 11, "-2147483648"},
        {INT_MIN, 5, "-2e9"},
        {INT_MIN, 4, "****"},
        {7, 0, ""},
        {7, -3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(take(str_format_int(c.value, c.width)), c.expected) << c.value << " in " << c.width;
    }
}

TEST(Str, RightJustify) {
    char text[8] = "ab";
    str_right_justify(text, 5);
    EXPECT_STREQ(text, "   ab");
    // The text is already five characters long, so nothing is added. A smaller width does not cut
    // it either.
    str_right_justify(text, 5);
    EXPECT_STREQ(text, "   ab");
    str_right_justify(text, 3);
    EXPECT_STREQ(text, "   ab");
    str_right_justify(nullptr, 5);
}

// The array of pieces ends with a null pointer. The pieces are copied before str_split_free
// releases them and clears the handle.
std::vector<std::string> split(const char* text, const char* delimiters) {
    char** pieces = str_split(text, delimiters);
    std::vector<std::string> out;
    for (char** p = pieces; *p; ++p) out.emplace_back(*p);
    str_split_free(&pieces);
    EXPECT_EQ(pieces, nullptr);
    return out;
}

TEST(Str, SplitDropsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(split("a,,b,", ","), (V{"a", "b"}));
    EXPECT_EQ(split(" \t one two\t", " \t"), (V{"one", "two"}));
    EXPECT_EQ(split("whole", ","), (V{"whole"}));
    EXPECT_EQ(split(",,,", ","), V{});
    EXPECT_EQ(split("", ","), V{});
    EXPECT_EQ(split(nullptr, ","), V{});
    // Without delimiters the text stays in one piece.
    EXPECT_EQ(split("a b", nullptr), (V{"a b"}));
}

TEST(Str, SplitHasNoPieceLimit) {
    std::string text;
    // Each piece is followed by a space, and the last space does not add an empty piece.
    for (int i = 0; i < 10000; ++i) text += "x ";
    EXPECT_EQ(split(text.c_str(), " ").size(), 10000u);
}

TEST(Str, MoveBytesHandlesOverlap) {
    char forward[] = "abcdef";
    // The source comes first and the destination second, the reverse of memmove. Here the
    // destination overlaps the source from above, and a simple ascending copy would read bytes it
    // had already overwritten and give "ababab".
    mem_move_bytes(forward, forward + 2, 4);
    EXPECT_STREQ(forward, "ababcd");
    char backward[] = "abcdef";
    mem_move_bytes(backward + 2, backward, 4);
    EXPECT_STREQ(backward, "cdefef");
    EXPECT_EQ(mem_alloc(0), nullptr);
}

} // namespace
} // namespace fen
