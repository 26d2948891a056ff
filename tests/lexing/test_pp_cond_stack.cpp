// Conditional compilation: which text is compiled, the messages of misplaced
// directives, the nesting limit, and what a source #define does not do.
#include "own_pp_fixture.h"

#include "preprocessor/pp_cond_stack.h"

namespace fen::test {
namespace {

// Runs texts with conditional directives through the preprocessor and compares the tokens that
// survive, joined by blanks, and the messages reported. Most tests go through whole texts, while
// one calls the directive functions directly to see the state they leave. The nesting limit ends
// the process, so it is checked with exit tests, which run the text in a child process.
class CondTest : public OwnPpTest {};

struct CondCase {
    const char* text;
    const char* compiled;
    const char* message; // the one message expected, or "" for none
};

TEST_F(CondTest, CompiledTextAndMessages) {
    // Once a branch has been taken, later conditions are not evaluated, so #elif 1/0 gives no
    // message. #ifdef with a number tests its value: 0 is false and 2 is true. A misplaced
    // directive is reported and then has no effect, as with an #elif after #else, where both b and
    // c are compiled.
    const CondCase cases[] = {
        {"#if 0\na\n#elif 1\nb\n#else\nc\n#endif\nd\n", "b d", ""},
        {"#if 1\na\n#elif 1/0\nb\n#endif\n", "a", ""},
        {"#if 0\na\n#elif 0\nb\n#elif 2\nc\n#else\nd\n#endif\n", "c", ""},
        {"#if 0\n#if 1\na\n#else\nb\n#endif\n#else\nc\n#endif\n", "c", ""},
        {"#if 1\n#if 0\na\n#endif\nb\n#endif\n", "b", ""},
        {"#ifdef 0\na\n#endif\n#ifdef 2\nb\n#endif\n#ifndef 0\nc\n#endif\n", "b c", ""},
        {"#ifdef NOPE\na\n#else\nb\n#endif\n", "b", ""},
        {"#ifndef NOPE\na\n#endif\n", "a", ""},
        {"#define X 1\n#ifdef X\na\n#endif\nX\n", "X", ""},
        {"#define X a\\\\\nb\nc\n", "c", ""},
        {"#if 1\na\n#else\nb\n#else\nc\n#endif\n", "a", "#else may not follow #else"},
        {"#if 0\na\n#else\nb\n#elif 1\nc\n#endif\n", "b c", "#elif may not follow #else"},
        {"a\n#endif\nb\n", "a b", "#endif must be in an #if"},
        {"#else\na\n", "a", "#else must be in an #if"},
        {"#elif 1\na\n", "a", "#elif must be in an #if"},
        {"#if\na\n#endif\nb\n", "a b", "#if, #ifdef, or #ifndef without an argument"},
        {"#if 0\n#elif\na\n#endif\nb\n", "b", "#if, #ifdef, or #ifndef without an argument"},
        {"#if 0\n#if\n#endif\na\n#endif\nb\n", "b", ""},
        {"#if 1\na\n", "a", ""},
    };
    for (const CondCase& c : cases) {
        SCOPED_TRACE(c.text);
        restart();
        EXPECT_EQ(lexed(c.text), c.compiled);
        if (*c.message) {
            // The test must stop here on a wrong count, since the next line reads the first
            // message.
            ASSERT_EQ(messages().size(), 1u) << joined_messages();
            EXPECT_EQ(messages()[0], c.message);
            EXPECT_EQ(reports[0].severity, SEV_ERROR);
        } else {
            EXPECT_TRUE(reports.empty()) << joined_messages();
        }
    }
}

TEST_F(CondTest, MacrosFromOptionsAndUndef) {
    options({"-DX", "-dy=2"});
    // A source #undef does take effect, unlike a source #define: X comes from the options, and
    // after #undef the last block is left out.
    EXPECT_EQ(lexed("#ifdef X\na\n#endif\n#if y == 2\nb\n#endif\n#undef X\n#ifdef X\nc\n#endif\n"), "a b");
    EXPECT_TRUE(reports.empty()) << joined_messages();
    restart();
    EXPECT_EQ(lexed("#undef 3\na\n"), "a");
    EXPECT_EQ(messages(), std::vector<std::string>{"illegal #undef argument"});
}

TEST_F(CondTest, EndifTurningCompilingBackOnRefreshesTheLine) {
    // The pushed text is what pp_do_if reads as its condition, the rest of an #if line.
    push_text("0\n");
    pp_do_if(PP_IF);
    EXPECT_EQ(pp_cond_compiling(), 0);
    // Cleared by hand so that the 1 seen below can only come from pp_do_endif.
    pp_in.refresh = 0;
    pp_do_endif();
    EXPECT_EQ(pp_cond_compiling(), 1);
    EXPECT_EQ(pp_in.refresh, 1);
    EXPECT_EQ(pp_cond_depth(), 0);
}

std::string nested_ifs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "#if 1\n";
    text += "x\n";
    for (int i = 0; i < count; ++i) text += "#endif\n";
    return text;
}

TEST_F(CondTest, ThirtyOneLevelsNestAndTheThirtySecondIsFatal) {
    EXPECT_EQ(lexed(nested_ifs(31)), "x");
    EXPECT_TRUE(reports.empty()) << joined_messages();
    restart();
    EXPECT_EXIT(lexed(nested_ifs(32)), ::testing::ExitedWithCode(2), "too many nested #if statements");
}

TEST_F(CondTest, InactiveRegionsNestToo) {
    // The outer #if 0 and the 31 inside it make 32 levels: skipped conditionals take up a level
    // too, as their #endif has to be matched.
    EXPECT_EXIT(lexed("#if 0\n" + nested_ifs(31) + "#endif\n"), ::testing::ExitedWithCode(2),
                "too many nested #if statements");
}

} // namespace
} // namespace fen::test
