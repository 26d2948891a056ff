/*
 * Checks that text longer than a given width is cut and ends in a full stop, and that text which
 * fits is returned as it is.
 */
#include "support/str_shorten.h"

#include <gtest/gtest.h>

#include <string>

using namespace fen;

namespace {

TEST(StrShorten, CutsToTheWidthWithAFullStop) {
    // The full stop counts towards the width, so 4 leaves three letters. At width 0, non-empty
    // text still gives ".".
    const struct {
        const char* text;
        int n;
        const char* shortened;
    } cases[] = {
        {"abcdef", 4, "abc."}, {"abcd", 4, "abcd"}, {"ab", 1, "."}, {"", 0, ""}, {"ab", 0, "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(str_shorten(c.text, c.n), c.shortened);
    }
    const char* fits = "fits";
    EXPECT_EQ(str_shorten(fits, 10), fits); // the text itself, not a copy
    EXPECT_EQ(str_shorten(nullptr, 3), nullptr);
    std::string long_text(20000, 'x');
    EXPECT_EQ(str_shorten(long_text.c_str(), 10000), std::string(9999, 'x') + ".");
}

} // namespace
