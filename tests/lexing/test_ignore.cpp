// Ignore files: reading the rules and skipping the sequences they name.
#include "test_lex_fixture.h"

#include "lexing/ignore.h"

namespace fen::test {
namespace {

// Loads ignore rules and lexes texts through them, comparing the tokens that are left. Each test
// writes its rules to a temporary file, which load() has read and then deletes, so lexing
// afterwards works from the rules held in memory. Rules add up from one load to the next, which is
// why they are freed between cases and again in TearDown.
class IgnoreTest : public LexTest {
protected:
    void TearDown() override {
        ignore_free_all();
        LexTest::TearDown();
    }
    void load(const std::string& rules) {
        std::string path = write_temp(rules);
        ignore_read_file(path.c_str());
        std::remove(path.c_str());
    }
};

struct SkipCase {
    const char* rules;
    const char* text;
    std::vector<std::string> tokens;
};

TEST_F(IgnoreTest, SkippedSequences) {
    standard_mode();
    const SkipCase cases[] = {
        {"__asm --> $\n", "a __asm mov x, y\nb", {"a", "b"}},
        {"C: #pragma inline --> }\n", "#pragma inline { a; } b; }\nint y;", {"int", "y", ";"}},
        {"U: __attr --> )\n", "__attr((x)) int z;", {")", "int", "z", ";"}},
        {"__attr ( --> )\n", "__attr(x(y)) int z;", {"int", "z", ";"}},
        {"__attribute__ ( ( --> ) )\n", "__attribute__((a(1))) int z;", {"int", "z", ";"}},
        {"__a __b --> ;\n", "__a x;", {"__a", "x", ";"}},
        {"__a __b --> ;\n", "__a __b x; y", {"y"}},
        {"__x -->\n", "__x y;", {"y", ";"}},
        {"__b --> end here\n", "__b a end x end here y", {"y"}},
        {"// a comment\n\n__k --> ;\n", "__k 1; 2", {"2"}},
        {"__m --> $\n", "p __m", {"p"}},
        {"__g --> ;\n", "__g (a; b); c", {"c"}},
        {"U: __g --> ;\n", "__g (a; b); c", {"b", ")", ";", "c"}},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.rules + std::string(" / ") + c.text);
        restart();
        ignore_free_all();
        load(c.rules);
        ASSERT_NE(ignore_file_name(), nullptr);
        EXPECT_EQ(texts_of(c.text), c.tokens);
        // The streamed message is evaluated only when the check fails, so reports[0] is not read
        // from an empty list.
        EXPECT_TRUE(reports.empty()) << reports[0].message;
    }
}

// The 200000 sequences stand back to back with no token between them, so one call level for each
// could exhaust the stack.
TEST_F(IgnoreTest, LongRunsOfSequencesAreSkippedWithoutRecursion) {
    load("__asm --> $\nC: #pragma inline --> ;\n");
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "__asm mov\n#pragma inline x;\n";
    EXPECT_EQ(texts_of(text + "y"), std::vector<std::string>{"y"});
}

TEST_F(IgnoreTest, EndOfInputInsideASequenceWarns) {
    load("__s --> ;\n");
    // The start name comes back as an ordinary token, while a and b, read in search of the ; are
    // lost.
    EXPECT_EQ(texts_of("__s a b"), std::vector<std::string>{"__s"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "end of file found while looking for end of ignore sequence.");
    EXPECT_EQ(reports[0].severity, SEV_WARNING);
}

TEST_F(IgnoreTest, ARefusedFileAddsNoRules) {
    load("__good --> ;\n");
    testing::internal::CaptureStderr();
    // The first line is well formed and the second lacks its arrow: one bad line refuses the whole
    // file.
    load("__asm --> $\n__bad ;\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("syntax error in ignore file"), std::string::npos) << err;
    EXPECT_EQ(ignore_file_name(), nullptr);
    testing::internal::CaptureStderr();
    load("--> x\n");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("syntax error in ignore file"), std::string::npos);
    load("__other --> ;\n"); // loading again brings the earlier good rules back, not the refused ones
    EXPECT_EQ(texts_of("__asm x\n__good 1; z"), (std::vector<std::string>{"__asm", "x", "z"}));
}

TEST_F(IgnoreTest, MissingFileOnlyWarnsThatItCannotBeOpened) {
    testing::internal::CaptureStderr();
    ignore_read_file("/nonexistent/rules.ign");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("syntax error in ignore file"), std::string::npos) << err;
    EXPECT_NE(err.find("/nonexistent/rules.ign"), std::string::npos) << err;
    EXPECT_EQ(ignore_file_name(), nullptr);
}

} // namespace
} // namespace fen::test
