/*
 * Checks DqBuf, a text buffer that can be extended and shortened at both ends. A new buffer has
 * 256 bytes with the text starting at offset 128, and the tests follow capacity and start to tell
 * growing from moving the text inside the same block. The later tests cover the values returned on
 * an empty buffer, blank trimming and handing the text over to the caller.
 */
#include "support/dqbuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fen {
namespace {

TEST(DqBuf, GrowsAtTheEnd) {
    DqBuf* b = dqbuf_new();
    EXPECT_EQ(b->capacity, 256u);
    std::string text(300, 'a');
    dqbuf_append(b, text.c_str());
    // The block grows by the length appended, 256 + 300 = 556, and the start offset stays.
    EXPECT_EQ(b->capacity, 556u);
    EXPECT_EQ(b->start, 128u);
    dqbuf_append_char(b, 'z');
    EXPECT_EQ(dqbuf_text(b), text + "z");
    dqbuf_free(&b);
    EXPECT_EQ(b, nullptr);
}

TEST(DqBuf, GrowsAtTheStart) {
    DqBuf* b = dqbuf_new();
    dqbuf_append(b, "tail");
    std::string front(200, 'f');
    // The result is the new start offset. 200 characters do not fit in the 128 free bytes, so
    // capacity becomes 256 + 200 = 456.
    EXPECT_EQ(dqbuf_prepend(b, front.c_str()), 128u);
    EXPECT_EQ(b->capacity, 456u);
    EXPECT_EQ(dqbuf_text(b), front + "tail");
    dqbuf_free(&b);
}

TEST(DqBuf, MovesContentWhenTheOtherEndHasRoom) {
    std::string hundred(100, 'h');
    DqBuf* b = dqbuf_new();
    dqbuf_append(b, hundred.c_str());
    // Leaves one character at offset 128 + 99 = 227. Another 100 cannot fit behind it, but the
    // front is free, so the text moves and capacity stays 256.
    for (int i = 0; i < 99; ++i) dqbuf_drop_first(b);
    dqbuf_append(b, hundred.c_str());
    EXPECT_EQ(b->capacity, 256u);
    EXPECT_EQ(b->start, 99u);
    EXPECT_EQ(dqbuf_text(b), "h" + hundred);
    dqbuf_free(&b);

    b = dqbuf_new();
    dqbuf_prepend(b, hundred.c_str());
    // The mirror case: one character is left at offset 28, too few bytes for 100 more in front.
    for (int i = 0; i < 99; ++i) dqbuf_drop_last(b);
    EXPECT_EQ(dqbuf_prepend(b, hundred.c_str()), 56u);
    EXPECT_EQ(b->capacity, 256u);
    EXPECT_EQ(dqbuf_text(b), hundred + "h");
    dqbuf_free(&b);
}

TEST(DqBuf, EditsAtBothEnds) {
    DqBuf* b = dqbuf_new();
    dqbuf_prepend_char(b, 'b');
    EXPECT_EQ(b->capacity, 256u);
    dqbuf_prepend_char(b, 'a');
    dqbuf_append_char(b, 'c');
    // Three characters put in front of offset 128 give 125.
    EXPECT_EQ(dqbuf_prepend(b, ">"), 125u);
    dqbuf_append(b, "<");
    EXPECT_STREQ(dqbuf_text(b), ">abc<");
    EXPECT_EQ(dqbuf_pop_first(b), '>');
    EXPECT_EQ(dqbuf_pop_last(b), '<');
    EXPECT_EQ(dqbuf_drop_first(b), 0);
    EXPECT_EQ(dqbuf_drop_last(b), 0);
    EXPECT_STREQ(dqbuf_text(b), "b");
    dqbuf_append_char(b, '\xE9');
    // The byte comes back as a signed char: 0xE9 is 233, and 233 - 256 = -23.
    EXPECT_EQ(dqbuf_pop_last(b), -23);
    dqbuf_clear(b);
    EXPECT_EQ(b->start, 128u);
    EXPECT_EQ(dqbuf_pop_first(b), 0);
    EXPECT_EQ(dqbuf_pop_last(b), 0);
    EXPECT_EQ(dqbuf_drop_first(b), 1);
    EXPECT_EQ(dqbuf_drop_last(b), 1);
    dqbuf_free(&b);
}

TEST(DqBuf, PrependingMuchMoreThanTheFreeFrontKeepsOrder) {
    DqBuf* b = dqbuf_new();
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        // Cycling through the alphabet makes a misplaced block visible, which one repeated letter
        // would hide.
        char c = static_cast<char>('a' + i % 26);
        dqbuf_prepend_char(b, c);
        expected.insert(expected.begin(), c);
    }
    EXPECT_EQ(dqbuf_text(b), expected);
    dqbuf_free(&b);
}

TEST(DqBuf, TrimsBlanksButNotNewlines) {
    DqBuf* b = dqbuf_new();
    dqbuf_append(b, " \t\v\f\b\rx \t\r");
    EXPECT_EQ(dqbuf_trim_trailing_blanks(b), 3);
    EXPECT_EQ(dqbuf_trim_leading_blanks(b), 6);
    EXPECT_STREQ(dqbuf_text(b), "x");
    dqbuf_append(b, " \n");
    // The newline is last and stops the trim at once, so the blank before it stays too.
    EXPECT_EQ(dqbuf_trim_trailing_blanks(b), 0);
    dqbuf_clear(b);
    EXPECT_EQ(dqbuf_trim_leading_blanks(b), 0);
    dqbuf_free(&b);
}

TEST(DqBuf, TakeText) {
    DqBuf* b = dqbuf_new();
    // An empty buffer yields null instead of an empty string, yet the handle is still cleared.
    EXPECT_EQ(dqbuf_take_text(&b), nullptr);
    EXPECT_EQ(b, nullptr);
    b = dqbuf_new();
    dqbuf_append(b, "key");
    char* text = dqbuf_take_text(&b);
    EXPECT_STREQ(text, "key");
    EXPECT_EQ(b, nullptr);
    // The caller owns the taken text and releases it with free.
    free(text);
}

} // namespace
} // namespace fen
