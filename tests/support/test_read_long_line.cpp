/*
 * Feeds known bytes through a temporary stream and checks how they come back as lines, mostly with
 * an 8-byte buffer so that the limits are easy to hit. A line that fits is returned in the
 * caller's buffer, and a longer one in other storage. Results are copied into strings at once,
 * before the next call can change that storage. Each reading loop ends with a call that passes no
 * buffer and no stream.
 */
#include "support/read_long_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace fen {
namespace {

// Keeps a copy of the text and whether the returned pointer was the caller's own buffer.
struct Read {
    std::string text;
    bool in_caller_buffer;
};

// Every line of the input as read_long_line returns it with a buffer of n bytes.
std::vector<Read> read_all(const std::string& input, int n) {
    // The stream is written and then read, so the rewind in between is required by the C rules for
    // update streams as well as to get back to the start.
    FILE* stream = tmpfile();
    fwrite(input.data(), 1, input.size(), stream);
    rewind(stream);
    std::vector<char> buffer(static_cast<size_t>(n));
    std::vector<Read> lines;
    while (char* line = read_long_line(buffer.data(), n, stream)) lines.push_back({line, line == buffer.data()});
    fclose(stream);
    read_long_line(nullptr, 0, nullptr);
    return lines;
}

TEST(ReadLongLine, ShortLinesUseTheCallersBuffer) {
    // "abcdef\n" is seven characters, which with the terminator exactly fills the 8 bytes.
    std::vector<Read> lines = read_all("abcdef\n\nlast", 8);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "abcdef\n");
    EXPECT_TRUE(lines[0].in_caller_buffer);
    EXPECT_EQ(lines[1].text, "\n");
    EXPECT_EQ(lines[2].text, "last");
    EXPECT_TRUE(lines[2].in_caller_buffer);
}

TEST(ReadLongLine, LongLinesComeBackWhole) {
    // Three times the buffer size, so that one line takes several reads to collect.
    std::string three_n(24, 'x');
    std::vector<Read> lines = read_all(three_n + "\n" + "abcdefg\n" + three_n, 8);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, three_n + "\n");
    EXPECT_FALSE(lines[0].in_caller_buffer);
    // Seven characters fill the buffer; the newline comes with the next read.
    EXPECT_EQ(lines[1].text, "abcdefg\n");
    // The input ends here without a newline, and none is added.
    EXPECT_EQ(lines[2].text, three_n);
}

// The text stops at the NUL, but the line is read to its end and flagged.
TEST(ReadLongLine, NulBytesAreFlaggedAndDoNotSplitTheLine) {
    // The explicit length 11 is needed because the literal holds a NUL, at which the plain
    // constructor would stop after "b".
    const std::string input =
        std::string("b\0c.c\nnext\n", 11) + std::string(20, 'x') + '\0' + std::string(20, 'y') + "\nz";
    FILE* stream = tmpfile();
    fwrite(input.data(), 1, input.size(), stream);
    rewind(stream);
    char buffer[8];
    std::vector<std::pair<std::string, bool>> lines;
    while (char* line = read_long_line(buffer, 8, stream)) lines.emplace_back(line, read_long_line_held_nul());
    fclose(stream);
    read_long_line(nullptr, 0, nullptr);
    // The y characters after the second NUL are absent, yet "z" follows as its own line. The flag
    // describes the latest line alone, so it is false again for "next" and "z".
    const std::vector<std::pair<std::string, bool>> expected = {
        {"b", true}, {"next\n", false}, {std::string(20, 'x'), true}, {"z", false}};
    EXPECT_EQ(lines, expected);
}

TEST(ReadLongLine, LastLineThatExactlyFillsTheBufferIsKept) {
    // Seven characters and the terminator fill the buffer just as the input ends, so the text is
    // already complete when the next read finds nothing.
    std::vector<Read> lines = read_all("first\nabcdefg", 8);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "abcdefg");
}

TEST(ReadLongLine, TinyBuffers) {
    // One byte has room for the terminator alone, so no text could ever arrive through this
    // buffer.
    std::vector<Read> lines = read_all("ab\ncd", 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "ab\n");
    EXPECT_EQ(lines[1].text, "cd");
    EXPECT_EQ(read_all("", 8).size(), 0u);
}

} // namespace
} // namespace fen
