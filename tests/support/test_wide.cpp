/*
 * Checks conversion between multibyte and wide strings in a UTF-8 locale, for single strings and
 * for a counted array; the caller releases each result with free.
 */
#include "support/wide.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

using namespace fen;

namespace {

class WideTest : public ::testing::Test {
protected:
    // The locale is process-wide state, so TearDown puts "C" back for later tests.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(WideTest, RoundTripsUnderTheLocale) {
    wchar_t* wide = str_to_wide("h\xc3\xa9llo");
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(wide, L"h\u00e9llo");
    char* back = wide_to_str(wide);
    EXPECT_STREQ(back, "h\xc3\xa9llo");
    std::free(back);
    std::free(wide);

    wide = str_to_wide("");
    EXPECT_STREQ(wide, L"");
    std::free(wide);
}

TEST_F(WideTest, NullAndInvalidTextGiveNull) {
    EXPECT_EQ(str_to_wide(nullptr), nullptr);
    EXPECT_EQ(wide_to_str(nullptr), nullptr);
    EXPECT_EQ(str_to_wide("bad \xff byte"), nullptr);
    // A surrogate half has no UTF-8 encoding, so the whole conversion fails although 'a' converts.
    const wchar_t lone_surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(wide_to_str(lone_surrogate), nullptr);
}

TEST_F(WideTest, VectorConvertsEachAndEndsWithNull) {
    const wchar_t* texts[] = {L"a", L"\u00e9t\u00e9"};
    char** vector = wide_vector_to_str(2, texts);
    ASSERT_NE(vector, nullptr);
    EXPECT_STREQ(vector[0], "a");
    EXPECT_STREQ(vector[1], "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(vector[2], nullptr);
    // Strings are freed before the vector that holds their pointers.
    for (char** p = vector; *p; ++p) std::free(*p);
    std::free(vector);

    // Zero strings still give a vector, holding just the terminator.
    vector = wide_vector_to_str(0, nullptr);
    EXPECT_EQ(vector[0], nullptr);
    std::free(vector);
}

} // namespace
