/*
 * Checks how fpopt_parse fills FpOptions from a command line. Lines that must be accepted go
 * through parse, which adds the program name and shows the parser's error text on failure; the
 * line that must be refused calls fpopt_parse directly, since there it has to return false.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <vector>

namespace fen {
namespace {

FpOptions parse(std::vector<const char*> words) {
    words.insert(words.begin(), "full_prepro");
    FpOptions options;
    std::string error;
    EXPECT_TRUE(fpopt_parse(static_cast<int>(words.size()), words.data(), options, error)) << error;
    return options;
}

TEST(Options, TheAnalysersCommandLine) {
    const FpOptions o = parse({"-C", "-dial", "gnu", "-trigraphs", "-$", "-ddef", "d.def", "-mode=noexp", "-mac",
                               "m.mac", "-DA=1", "-UB", "-Iinc", "-I", "-D", "-O2", "/x", "a.c", "/tmp/out"});
    EXPECT_EQ(o.source, "a.c");
    EXPECT_EQ(o.output, "/tmp/out");
    EXPECT_EQ(o.dialect, "gnu");
    EXPECT_TRUE(o.trigraphs);
    EXPECT_FALSE(o.dollar_in_identifiers);
    EXPECT_EQ(o.definitions_file, "d.def");
    EXPECT_TRUE(o.expand_listed_only);
    EXPECT_EQ(o.macro_list_file, "m.mac");
    // The bare -D adds no macro, just as the bare -I adds no directory below.
    ASSERT_EQ(o.macros.size(), 2u);
    EXPECT_TRUE(o.macros[0].define);
    EXPECT_EQ(o.macros[0].text, "A=1");
    EXPECT_FALSE(o.macros[1].define);
    EXPECT_EQ(o.include_dirs, std::vector<std::string>{"inc"});
}

TEST(Options, TheLastTwoWordsAreAlwaysSourceAndOutput) {
    // An option that takes a value never takes the source.
    const FpOptions o = parse({"-ddef", "a.c", "out"});
    // Three words leave -ddef alone before the source, so it gets no value and the field stays
    // empty.
    EXPECT_EQ(o.definitions_file, "");
    EXPECT_EQ(o.source, "a.c");
    EXPECT_EQ(o.dialect, "ansi");
    EXPECT_FALSE(o.expand_listed_only);

    FpOptions unused;
    std::string error;
    const char* too_few[] = {"full_prepro", "a.c"};
    EXPECT_FALSE(fpopt_parse(2, too_few, unused, error));
    EXPECT_NE(error.find("usage"), std::string::npos);
}

} // namespace
} // namespace fen
