/*
 * Checks how macro definitions from the command line and from a definitions file become #define
 * and #undef text. Both sources add to a Predefinitions, whose text is compared exactly, so order
 * and blanks count. Malformed file lines are reported through a callback and do not make the read
 * fail.
 */
#include "definitions.h"
#include "if_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace fen {
namespace {

TEST(Definitions, CommentsAreStrippedOutsideLiterals) {
    EXPECT_EQ(fpdef_strip_comments("2 + 3 /* c */ // d"), "2 + 3");
    EXPECT_EQ(fpdef_strip_comments("\"/* kept */\" '/' x"), "\"/* kept */\" '/' x");
    // A comment becomes one blank, so a and b stay two tokens.
    EXPECT_EQ(fpdef_strip_comments("a/**/b"), "a b");
}

TEST(Definitions, OptionsOverrideInOrder) {
    Predefinitions p;
    // The flag is true for a definition and false for a removal. A bare name gets the body 1,
    // while "B=" gets an empty one.
    fpdef_add_options({{true, "A"}, {true, "B="}, {true, "F(x)=x+1"}, {false, "A"}}, p);
    EXPECT_EQ(p.text, "#undef A\n#define A 1\n"
                      "#undef B\n#define B \n"
                      "#undef F\n#define F(x) x+1\n"
                      "#undef A\n");
}

TEST(Definitions, MalformedLinesWarnAndDirectoriesKeepInnerBlanksAsSpaces) {
    const std::string path = testing::TempDir() + "fp_defs_" + std::to_string(getpid()) + ".def";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(path) << "A machine(x86)\n"
                           "A nested((a)(b))\n"
                           "A machine x86\n"
                           "A machine(x86\n"
                           "A (x86)\n"
                           "I /opt/my\tdir  \n"
                           "X not a command\n";
    Predefinitions p;
    std::vector<int> warned;
    EXPECT_TRUE(fpdef_read_file(path, p, [&](int line, const std::string& message) {
        EXPECT_EQ(message, "syntax error in predefined macros file");
        warned.push_back(line);
    }));
    std::remove(path.c_str());
    EXPECT_EQ(warned, (std::vector<int>{3, 4, 5, 7}));
    EXPECT_EQ(p.system_dirs, std::vector<std::string>{"/opt/my dir"});
    // The well-formed assertions hold from the start.
    EXPECT_EQ(p.text, "#define " + fpif_predicate_macro("machine(x86)") + " 1\n#define " +
                          fpif_predicate_macro("nested((a)(b))") + " 1\n");
}

} // namespace
} // namespace fen
