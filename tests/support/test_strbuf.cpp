/*
 * Tests a growing text buffer through its public calls and its capacity and end fields. The end
 * field is the length of the text, and a further byte is always needed for the terminator. The
 * exact capacities after growth are checked, so a change to the growth rule has to be matched
 * here.
 */
#include "support/strbuf.h"

#include <gtest/gtest.h>

#include <string>

namespace fen {
namespace {

TEST(StrBuf, GrowsOnlyWhenTheLastByteIsReached) {
    StrBuf* b = strbuf_new(16);
    // Fifteen characters and the terminator fill the 16 bytes, so the next character forces
    // growth. The new size fits twice the old plus ten: 2 * 16 + 10 = 42.
    for (int i = 0; i < 15; ++i) strbuf_add_char(b, 'a');
    EXPECT_EQ(b->capacity, 16);
    strbuf_add_char(b, 'b');
    EXPECT_EQ(b->capacity, 42);
    EXPECT_EQ(std::string(strbuf_text(b)), std::string(15, 'a') + "b");
    strbuf_free(b);
}

TEST(StrBuf, AddsTextOfAnyLength) {
    StrBuf* b = strbuf_new(0);
    // Even a requested size of 0 leaves one byte for the terminator.
    EXPECT_EQ(b->capacity, 1);
    std::string big(5000, 'x');
    strbuf_add(b, big.c_str());
    strbuf_add(b, "");
    strbuf_add(b, nullptr);
    EXPECT_EQ(strbuf_text(b), big);
    EXPECT_LT(b->end, b->capacity);
    strbuf_free(b);
}

TEST(StrBuf, AddVariants) {
    StrBuf* b = strbuf_new(4);
    strbuf_add_word(b, "cc");
    strbuf_add_with(b, "-o", '=');
    // The last argument is a character that follows the closing quote.
    strbuf_add_quoted(b, "my file.c", '"', ' ');
    EXPECT_STREQ(strbuf_text(b), "cc -o=\"my file.c\" ");
    strbuf_free(b);
}

TEST(StrBuf, InsertClampsOffset) {
    struct Case {
        int32_t offset;
        const char* expected;
    };
    // Offsets outside the text are moved to its nearer end. The result is the new length, 4 + 2 =
    // 6.
    const Case cases[] = {{0, "XYabcd"}, {2, "abXYcd"}, {4, "abcdXY"}, {99, "abcdXY"}, {-5, "XYabcd"}};
    for (const Case& c : cases) {
        // Five bytes just hold "abcd" and its terminator, so the insertion has to grow the buffer
        // first.
        StrBuf* b = strbuf_new(5);
        strbuf_add(b, "abcd");
        EXPECT_EQ(strbuf_insert(b, "XY", c.offset), 6);
        EXPECT_STREQ(strbuf_text(b), c.expected) << c.offset;
        strbuf_free(b);
    }
}

TEST(StrBuf, PopCharAndReserve) {
    StrBuf* b = strbuf_new(8);
    strbuf_add(b, "a\xE9");
    // The byte 0xE9 is 233 and comes back as a signed character, 233 - 256 = -23. An empty buffer
    // gives 0.
    EXPECT_EQ(strbuf_pop_char(b), -23);
    EXPECT_EQ(strbuf_pop_char(b), 'a');
    EXPECT_EQ(strbuf_pop_char(b), 0);
    EXPECT_STREQ(strbuf_text(b), "");
    strbuf_reserve(b, 8);
    EXPECT_EQ(b->capacity, 8);
    // Doubling 8 and adding ten gives 26, less than what is asked, so the request itself is used.
    // For 101 the rule wins with 2 * 100 + 10 = 210.
    strbuf_reserve(b, 100);
    EXPECT_EQ(b->capacity, 100);
    strbuf_reserve(b, 101);
    EXPECT_EQ(b->capacity, 210);
    strbuf_free(b);
}

TEST(StrBuf, ClearKeepsOldTextReadableUntilNextUse) {
    StrBuf* b = strbuf_new(16);
    strbuf_add(b, "while (x)");
    // This pointer is read again after the clear, so clearing must not overwrite the bytes at
    // once.
    const char* taken = strbuf_text(b);
    strbuf_clear(b);
    EXPECT_STREQ(taken, "while (x)");
    EXPECT_EQ(b->end, 0);
    EXPECT_STREQ(strbuf_text(b), "");
    strbuf_add(b, "y");
    EXPECT_STREQ(strbuf_text(b), "y");

    strbuf_rewind(b);
    EXPECT_STREQ(strbuf_text(b), "");
    strbuf_clear(nullptr);
    strbuf_rewind(nullptr);
    EXPECT_EQ(strbuf_text(nullptr), nullptr);
    strbuf_free(b);
}

} // namespace
} // namespace fen
