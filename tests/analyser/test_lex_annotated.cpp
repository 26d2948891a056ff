// The lexer over the outside preprocessor's annotated output: line markers,
// include records and macro-text marks reach every token.
#include "lexing/test_lex_fixture.h"

#include "analyser/job.h"
#include "model/file_registry.h"
#include "parsing/scope.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_source.h"

namespace fen::test {
namespace {

class AnnotatedLexTest : public LexTest {
protected:
    void SetUp() override {
        LexTest::SetUp();
        job_reset_for_tests();
        old_path = std::getenv("PATH");
        // The data directory goes first in PATH so that the fake preprocessor is found ahead of a
        // real one. It is steered by the environment variables below, and the old PATH is saved
        // beforehand for TearDown.
        setenv("PATH", (std::string(FEN_TEST_DATA "/../../analyser/data:") + old_path).c_str(), 1);
        setenv("FEN_FAKE_PREPRO_CANNED", FEN_TEST_DATA "/lexer/annotated.i", 1);
        unsetenv("FEN_FAKE_PREPRO_LOG");
        unsetenv("FEN_FAKE_PREPRO_STATUS");
    }
    void TearDown() override {
        setenv("PATH", old_path.c_str(), 1);
        job_reset_for_tests();
        LexTest::TearDown();
    }
    std::string old_path;
};

// Text and path are copied into strings, so the records do not depend on lexer state that later
// lex_next calls may change.
struct Seen {
    std::string text;
    std::string file;
    int line;
    int from_file;
};

TEST_F(AnnotatedLexTest, TokensCarryTheirSourcePositionAndOrigin) {
    lex_set_dialect("GNU");
    ASSERT_EQ(pp_open_source("main.c", 1), 1);
    unit_begin(pp_main_file());
    std::vector<Seen> seen;
    for (int token = lex_next(); token != LexEndOfInput; token = lex_next()) {
        seen.push_back({lex_state.token, File_get_pathname_string(value.file), value.line, value.from_file_text});
        EXPECT_STREQ(lex_state.file_name, seen.back().file.c_str());
    }
    unit_end();
    const std::vector<Seen> expected = {
        {"int", "main.c", 1, 1},  {"a", "main.c", 1, 1}, {";", "main.c", 1, 1},
        {"int", "inc.h", 1, 1},   {"c", "inc.h", 1, 1},  {";", "inc.h", 1, 1},
        {"long", "main.c", 3, 1}, {"b", "main.c", 3, 1}, {"=", "main.c", 3, 1},
    };
    // Strictly greater, because the tokens from macro text and the closing semicolon follow the
    // listed ones.
    ASSERT_GT(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].text, expected[i].text);
        EXPECT_EQ(seen[i].file, expected[i].file);
        EXPECT_EQ(seen[i].line, expected[i].line);
        EXPECT_EQ(seen[i].from_file, expected[i].from_file);
    }
    // The bound i + 1 leaves out the last token. Those in between come from macro text and carry
    // 0, while the final ";" is from the file again and carries 1.
    for (size_t i = expected.size(); i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i].from_file, 0) << seen[i].text;
    EXPECT_EQ(seen.back().text, ";");
    EXPECT_EQ(seen.back().from_file, 1);
    FileInclusion* inclusion = model_builtins.application->fileInclusion;
    ASSERT_NE(inclusion, nullptr);
    EXPECT_EQ(inclusion->included, file_of_path("inc.h"));
    EXPECT_EQ(Origin_get_line(inclusion), 3u);
    EXPECT_TRUE(reports.empty());
}

// A backslash-newline inside a string or character literal keeps it open,
// whether the text comes from the outside preprocessor or is the source read
// by the own one.
TEST_F(AnnotatedLexTest, ASplicedLiteralStaysOneTokenInBothModes) {
    struct SpliceCase {
        const char* text;
        std::vector<int> tokens;
    };
    // In the last case the source holds three backslashes before the newline: the first two are an
    // escaped backslash and the third splices the lines. The wide string has two splices in a row,
    // the second on an otherwise empty line.
    const SpliceCase cases[] = {
        {"\"ab\\\ncd\" x\n", {STRING, IDENTIFICATEUR}},
        {"'\\\na' x\n", {CONSTANT, IDENTIFICATEUR}},
        {"L\"a\\\n\\\nb\";\n", {STRING, ';'}},
        {"\"a\\\\\\\nb\" x\n", {STRING, IDENTIFICATEUR}},
    };
    lex_set_dialect("ANSI");
    for (int full : {1, 0}) {
        for (const SpliceCase& c : cases) {
            SCOPED_TRACE(std::string(full ? "full: " : "direct: ") + c.text);
            restart();
            std::string source = write_temp(c.text);
            // In full mode the fake preprocessor hands back this same text, so both modes lex
            // identical input.
            setenv("FEN_FAKE_PREPRO_CANNED", source.c_str(), 1);
            ASSERT_EQ(pp_open_source(source.c_str(), full), 1);
            std::vector<int> tokens;
            // The limit of 10 ends the loop if the lexer fails to reach the end of input; the
            // expected lists hold two tokens.
            for (int token = lex_next(); token != LexEndOfInput && tokens.size() < 10; token = lex_next())
                tokens.push_back(token);
            EXPECT_EQ(tokens, c.tokens);
            // The streamed part is evaluated only when the check fails, that is when reports has a
            // first element to read.
            EXPECT_TRUE(reports.empty()) << reports[0].message;
            std::remove(source.c_str());
        }
    }
}

} // namespace
} // namespace fen::test
