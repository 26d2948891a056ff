// The macro decisions: which names the own preprocessor expands and which stay
// unexpanded macro names, by the macro-list mode and list.
#include "test_lex_fixture.h"

#include "lexing/ignore.h"
#include "lexing/lex_macro.h"
#include "preprocessor/pp_macro.h"
#include "support/htab.h"

namespace fen::test {
namespace {

// Checks whether a macro name reaches the parser as its expansion or as MIDENTIFICATEUR. Two
// settings decide this: in mode 1 the listed names are kept and others expanded, and in mode 0 it
// is the reverse. list() adds a name to the table and hands the table to the lexer, which uses it
// during later lexing. SetUp defines FOO and BAR for the tests to share.
class MacroDecisionTest : public LexTest {
protected:
    void SetUp() override {
        LexTest::SetUp();
        standard_mode();
        pp_name_buffer_init(50);
        pp_def_macro("FOO", "a+b", 2);
        pp_def_macro("BAR", "42", -1);
        listed = htab_new(7);
    }
    // The lexer is made to drop its pointer before the table is freed, and the mode goes back to 1
    // because a test may have set it to 0.
    void TearDown() override {
        lex_set_macro_names(nullptr);
        lex_set_macro_mode(1);
        htab_free(listed, nullptr);
        LexTest::TearDown();
    }
    void list(const char* name) {
        htab_insert(listed, name, reinterpret_cast<void*>(1));
        lex_set_macro_names(listed);
    }
    HashTable* listed = nullptr;
};

TEST_F(MacroDecisionTest, ModeExpKeepsTheListedNames) {
    list("FOO");
    std::vector<Lexed> lexed = lex_all("FOO(x,y) BAR FOO z");
    std::vector<int> tokens;
    for (const Lexed& l : lexed) tokens.push_back(l.token);
    // The second FOO has no ( after it, so it is not a macro call and comes out as a plain
    // identifier although it is listed.
    EXPECT_EQ(tokens, (std::vector<int>{MIDENTIFICATEUR, '(', IDENTIFICATEUR, ',', IDENTIFICATEUR, ')', CONSTANT,
                                        IDENTIFICATEUR, IDENTIFICATEUR}));
    EXPECT_EQ(lexed[6].text, "42");
}

TEST_F(MacroDecisionTest, ModeNoexpExpandsOnlyTheListedNames) {
    lex_set_macro_mode(0);
    pp_def_macro("const", "", -1);
    // A macro named like a keyword stays the keyword, even in the mode that keeps macro names.
    EXPECT_EQ(tokens_of("FOO(1) BAR const"),
              (std::vector<int>{MIDENTIFICATEUR, '(', CONSTANT, ')', MIDENTIFICATEUR, kwCONST}));
    restart();
    pp_def_macro("BAR", "42", -1);
    list("BAR");
    EXPECT_EQ(texts_of("BAR FOO(1)"), (std::vector<std::string>{"42", "FOO", "(", "1", ")"}));
}

TEST_F(MacroDecisionTest, AFailedIgnoreMatchKeepsTheExpansionItReadIn) {
    pp_def_macro("id", "x id", -1);
    std::string rules = write_temp("U: id ( --> )\n");
    ignore_read_file(rules.c_str());
    std::remove(rules.c_str());
    // The rule wants a ( after id and finds #, so the tokens read while trying must still come
    // out, in order.
    EXPECT_EQ(texts_of("id#"), (std::vector<std::string>{"x", "id", "#"}));
    ignore_free_all();
}

TEST_F(MacroDecisionTest, SelfReferenceStillEndsOutsideStandardModeWithIgnoreRules) {
    lex_dialect_reset_for_tests();
    plain_mode();
    pp_def_macro("id", "x id", -1);
    std::string rules = write_temp("U: id ( --> )\n");
    ignore_read_file(rules.c_str());
    std::remove(rules.c_str());
    std::vector<int> tokens = tokens_of("id;\n");
    ignore_free_all();
    // Each round of the expansion adds one x, so the recursion has to be cut off. The bound lies
    // well under the 10000 tokens at which lex_all gives up, so a runaway expansion fails here.
    EXPECT_LT(tokens.size(), 1100u);
    EXPECT_EQ(tokens.back(), ';');
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].message, "recursive macro definition of \"id\"");
}

TEST_F(MacroDecisionTest, ExpansionTokensAreNotFromTheFile) {
    push_text("BAR x");
    std::vector<int> from_file;
    for (int token = lex_next(); token != LexEndOfInput; token = lex_next()) {
        from_file.push_back(value.from_file_text);
    }
    EXPECT_EQ(from_file, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace fen::test
