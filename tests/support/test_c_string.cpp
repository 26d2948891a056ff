/*
 * Checks the writing and reading of names inside a quoted C string: escaping, unescaping, and
 * finding the quote that ends the body. The first table goes both ways, the second only reads,
 * since it holds forms that the writer does not produce.
 */
#include "support/c_string.h"

#include <gtest/gtest.h>

#include <string>

using namespace fen;

namespace {

using namespace std::string_literals;

// Names as a compiler's line markers and #include records carry them.
TEST(CString, EveryByteOfANameIsWrittenOnOneLineAndReadBackWhole) {
    const struct {
        std::string name;
        std::string written;
    } cases[] = {
        {"dir/a.c", "dir/a.c"},
        {"q\"d/h.h", "q\\\"d/h.h"},
        {"back\\slash.c", "back\\\\slash.c"},
        {"x\ny.c", "x\\ny.c"},
        {"tab\there\r.c", "tab\\there\\r.c"},
        {"bell\a\x1b\x7f.c", "bell\\007\\033\\177.c"},
        {"a*/b.h", "a*\\057b.h"},
        {"*/*/", "*\\057*\\057"},
        {"\xc3\xa9t\xc3\xa9.c", "\xc3\xa9t\xc3\xa9.c"},
        {"nul\0in"s, "nul\\000in"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(c_string_escape(c.name), c.written);
        EXPECT_EQ(c_string_unescape(c.written), c.name);
        // For q\"d/h.h the quote at index 2 is escaped and skipped, and the result is 8, the index
        // of the closing one.
        EXPECT_EQ(c_string_body_end(c.written + "\" 1 3"), c.written.size());
    }
    EXPECT_EQ(c_string_escape("<a>b.h", ">"), "<a\\076b.h");
}

TEST(CString, EscapesAsACompilerReadsThem) {
    // Octal stops after three digits, so \1012 is A and 2. Hex takes every digit that follows and
    // keeps the low byte: \x4a4B gives 0x4B, a K. Unknown escapes lose only their backslash.
    const struct {
        const char* body;
        std::string value;
    } cases[] = {
        {"\\a\\b\\f\\v\\'\\?", "\a\b\f\v'?"},
        {"\\101\\1012", "AA2"},
        {"\\0", "\0"s},
        {"\\x41\\x4a4B", "AK"},
        {"\\xg", "xg"},
        {"C:\\path\\zone.c", "C:pathzone.c"},
        {"end\\", "end\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(c_string_unescape(c.body), c.value);
    }
    EXPECT_EQ(c_string_body_end("no end \\\""), std::string::npos);
    EXPECT_EQ(c_string_body_end("\\\\\" rest"), 2u);
}

} // namespace
