/*
 * Checks that token texts are copies independent of their source, which stay valid together until
 * token_text_release_all() ends them all, and that new ones can be made afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "lexing/token_text.h"

using namespace fen;

TEST(TokenText, CopiesAndJoinsIntoTextsOfTheirOwn) {
    char source[] = "alpha";
    char* copy = token_text_dup(source);
    source[0] = 'X';
    EXPECT_STREQ(copy, "alpha");
    EXPECT_EQ(token_text_dup(nullptr), nullptr);
    EXPECT_STREQ(token_text_dup_n("member.field", 6), "member");
    EXPECT_STREQ(token_text_concat({"a", nullptr, "->", "", "b"}), "a->b");
    EXPECT_STREQ(token_text_concat({}), "");
    // Texts of any length, many of them, stay intact side by side.
    const std::string big(100000, 'q');
    char* large = token_text_dup(big.c_str());
    char* last = nullptr;
    // The number's string dies with this statement, so the joined text must hold its own copy.
    for (int i = 0; i < 20000; ++i) last = token_text_concat({"x", std::to_string(i).c_str()});
    EXPECT_STREQ(copy, "alpha");
    EXPECT_EQ(large, big);
    EXPECT_STREQ(last, "x19999");
    // From here on copy, large and last must not be read.
    token_text_release_all();
    EXPECT_STREQ(token_text_dup("after"), "after");
    token_text_release_all();
}
