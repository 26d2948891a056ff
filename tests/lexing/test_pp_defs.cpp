// The definitions file: D, I, A and E lines, comments, bad lines and their
// positions, and its use by the own preprocessor.
#include "own_pp_fixture.h"

#include <filesystem>
#include <fstream>

#include "preprocessor/pp_macro.h"
#include "preprocessor/predef.h"

namespace fen::test {
namespace {

// Writes small definitions files, has predef_read_file() read them and checks which callback each
// line leads to. The record_ functions put their arguments into the shared list seen, which read()
// clears before each file, so a test sees the calls of its last read() in file order. Warnings go
// to standard error and are captured there. ReadIntoThePreprocessor passes the preprocessor's own
// functions as callbacks instead and lexes text that uses the result.
struct Seen {
    std::vector<std::string> calls;
};
Seen seen;

int record_include(const char* dir) {
    seen.calls.push_back(std::string("I[") + dir + "]");
    return 1;
}
int record_define(const char* name, const char* body, int count) {
    // A null body is written as NULL to keep it apart from an empty one. The count is -1 without a
    // parameter list, 0 for G() and 2 for F(a, b).
    seen.calls.push_back(std::string("D[") + name + "][" + (body ? body : "NULL") + "][" + std::to_string(count) + "]");
    return 1;
}
int record_assert(const char* predicate) {
    seen.calls.push_back(std::string("A[") + predicate + "]");
    return 1;
}
// Returning 0 tells the reader that the definition was refused.
int refuse_define(const char*, const char*, int) {
    return 0;
}

class DefsTest : public OwnPpTest {
protected:
    void TearDown() override {
        std::filesystem::remove(path);
        OwnPpTest::TearDown();
    }
    // Reads the text as a definitions file; returns what was printed on standard error.
    std::string read(const std::string& text, PredefDefineFn define = record_define) {
        seen.calls.clear();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reader opens the file.
        std::ofstream(path) << text;
        ::testing::internal::CaptureStderr();
        predef_read_file(path.c_str(), record_include, define, record_assert);
        return ::testing::internal::GetCapturedStderr();
    }
    // Created with the fixture; each read() overwrites this same file.
    std::string path = write_temp("");
};

TEST_F(DefsTest, LinesAndWhatTheyCall) {
    std::string printed = read("D FOO\n"
                               "  D\tBAR  2 + 3  \n"
                               "D F(a, b) a+b\n"
                               "D G() g\n"
                               "D C 1 /* one */ + 2 // two\n"
                               "D S \"/* kept */\" '//'\n"
                               "I /usr/my include  \n"
                               "I /opt/inc (ignored)\n"
                               "A machine ( x86 )\n"
                               "A cpu(a(b \t c ) )\n"
                               "E anything at all\n"
                               "\n"
                               "   \t\r\n"
                               "// D NOT1\n"
                               "/* D NOT2\n");
    EXPECT_EQ(printed, "");
    // In C the block comment becomes one blank between the two around it, hence three blanks, and
    // the line comment goes with the blank before it. A directory keeps inner blanks but ends
    // before " (". In a predicate, blanks before a parenthesis go and a run of others shrinks to
    // one: "b \t c )" gives "b c)". The E line, the blank lines and the comment lines, even the
    // unclosed one, call nothing.
    std::vector<std::string> expected = {
        "D[FOO][NULL][-1]",   "D[BAR][2 + 3][-1]", "D[F][a+b][2]",
        "D[G][g][0]",         "D[C][1   + 2][-1]", "D[S][\"/* kept */\" '//'][-1]",
        "I[/usr/my include]", "I[/opt/inc]",       "A[machine( x86)]",
        "A[cpu(a(b c))]",
    };
    EXPECT_EQ(seen.calls, expected);
}

TEST_F(DefsTest, BadLinesWarnAtTheirPosition) {
    std::string printed = read("X what\nA machine x86\nA cpu(x86\nD F(a b\nD\nD OK\n");
    // The first five lines fail in turn for an unknown letter, no parentheses, an unclosed answer,
    // an unclosed parameter list and no name. The sixth shows that reading goes on after them.
    for (int line = 1; line <= 5; ++line) {
        std::string where = path + "(" + std::to_string(line) + "): Warning:  syntax error in predefined macros file";
        EXPECT_NE(printed.find(where), std::string::npos) << printed;
    }
    EXPECT_EQ(seen.calls, std::vector<std::string>{"D[OK][NULL][-1]"});
    // The line itself is well formed; the callback's 0 alone brings the same warning.
    printed = read("D X 1\n", refuse_define);
    EXPECT_NE(printed.find("(1): Warning:  syntax error in predefined macros file"), std::string::npos) << printed;
}

TEST_F(DefsTest, DirectoriesAndMissingFiles) {
    ::testing::internal::CaptureStderr();
    predef_read_file("/tmp", record_include, record_define, record_assert);
    predef_read_file("/nonexistent/x.def", record_include, record_define, record_assert);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Error(s): Inaccessible '/tmp' file."), std::string::npos) << printed;
    EXPECT_NE(printed.find("/nonexistent/x.def"), std::string::npos) << printed;
    // The directory and the missing file count as one error each.
    EXPECT_EQ(err_error_count(), 2);
}

TEST_F(DefsTest, ReadIntoThePreprocessor) {
    // Used here to leave the file at path; the recorded calls are not looked at.
    read("D FOO\nD BAR 2 + 3\nD F(a, b) a+b\nA machine ( x86 )\nD BAD \x7f\n");
    ::testing::internal::CaptureStderr();
    predef_read_file(path.c_str(), pp_add_include_dir, pp_def_macro, pp_def_assert);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("(5): Warning:  macro \"BAD\" ignored"), std::string::npos) << printed;
    standard_mode();
    // FOO has no body and becomes 1. The body of F reaches pp_def_macro() as plain text, so the
    // arguments 1 and 2 are not put in and a + b comes out.
    EXPECT_EQ(lexed("FOO BAR F(1, 2)\n#if #machine(x86)\nyes\n#endif\n"), "1 2 + 3 a + b yes");
    EXPECT_EQ(pp_macro_find("BAD"), nullptr);
}

TEST_F(DefsTest, AssertDirectives) {
    standard_mode();
    // The answer may itself hold parentheses. After #unassert the second condition is false, so b
    // is missing, and the two malformed directives do not keep c from being read.
    EXPECT_EQ(lexed("#assert machine(x86(64))\n#if #machine(x86(64))\na\n#endif\n"
                    "#unassert machine(x86(64))\n#if #machine(x86(64))\nb\n#endif\n"
                    "#assert machine\n#unassert\nc\n"),
              "a c");
    EXPECT_EQ(messages(), (std::vector<std::string>{"#assert syntax error", "#unassert syntax error"}));
}

} // namespace
} // namespace fen::test
