/*
 * Checks the raw text scans: macro arguments reduced to their bare spelling, and logical lines
 * whose start and end are found and whose splices are joined. Line ends are compared by exact
 * position, so stopping one byte off fails.
 */
#include "text_scan.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

// Only parentheses group: the comma inside g(x, y) keeps its blank, while the one in {a, b}
// separates two arguments and loses it.
TEST(MacroArgs, CommentsBlanksAndTopLevelCommas) {
    struct Case {
        const char* inner;
        const char* expected;
    } cases[] = {
        {"", ""},
        {" a , b ", "a,b"},
        {"a /* c */ + \n\t b,c", "a + b,c"},
        {"g(x, y), z", "g(x, y),z"},
        {"\"a , /* b */\" , 'c'", "\"a , /* b */\",'c'"},
        {"x // line\n, y", "x,y"},
        {"{a, b}", "{a,b}"},
        {"a\\\nb", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(fpscan_macro_args(c.inner), c.expected) << c.inner;
}

TEST(DirectiveLine, SplicesCommentsAndLiteralsKeepTheLineOpen) {
    const std::string text = "x\n#define A \\\n  1 /* a\n b */ \"q\\\"\" // e\nnext\n";
    const char* begin = text.data();
    const char* hash = begin + 2;
    const char* end = fpscan_line_end(hash, begin + text.size());
    EXPECT_EQ(std::string(end), "\nnext\n");
    // hash + 14 is the '1' on the second physical line; the backslash before the newline leads the
    // scan back to the '#'.
    EXPECT_EQ(fpscan_line_start(begin, hash + 14), hash);
    EXPECT_EQ(fpscan_join_splices(std::string_view(hash, end - hash)), "#define A   1 /* a\n b */ \"q\\\"\" // e");
}

TEST(DirectiveLine, EndIsFoundWhereverItFalls) {
    // The line's end, and what keeps it open, at every offset around the blocks the scan reads whole.
    // Each ends the line at its '|'.
    const std::string tails[] = {"|",        "/* a\n*b **/ c|",        "\\\nb|",
                                 "\\\r\nb|", "'\\''\"/*\" // x\\\ny|", "/* a\n b */|"};
    for (const std::string& tail : tails) {
        // Fillers of 0 to 39 bytes move the tail across more than two 16-byte blocks; texts
        // shorter than a block are scanned byte by byte.
        for (size_t filler = 0; filler < 40; ++filler) {
            std::string text = std::string(filler, 'x') + tail + std::string(filler, 'y');
            const size_t expected = text.find('|');
            text[expected] = '\n';
            const char* end = fpscan_line_end(text.data(), text.data() + text.size());
            EXPECT_EQ(static_cast<size_t>(end - text.data()), expected) << tail << " after " << filler;
        }
    }
    // An unclosed comment runs to the end of the text.
    const std::string open = std::string(20, 'x') + "/* a\n b *";
    EXPECT_EQ(fpscan_line_end(open.data(), open.data() + open.size()), open.data() + open.size());
}

} // namespace
} // namespace fen
