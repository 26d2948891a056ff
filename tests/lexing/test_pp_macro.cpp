// Macro expansion: object-like and function-like macros, argument counts and
// collection, the special macros, recursion in both modes, stringizing and
// pasting, the options and the built-in macros.
#include "own_pp_fixture.h"

#include "preprocessor/pp_builtin.h"
#include "preprocessor/pp_expand.h"
#include "preprocessor/pp_expansion_stack.h"
#include "preprocessor/pp_macro.h"

namespace fen::test {
namespace {

// Checks macro expansion mostly through the tokens the lexer delivers, and through direct calls
// where the argument array or the lookahead matters. Macros come in by two ways: options and
// pp_def_macro() take plain text, while define() stores text that already holds parameter,
// stringizing and pasting marks. Tests that depend on the dialect choose standard or plain mode
// before they expand anything, and choose it and define their macros again after a restart().
// Several also look at the expansion stack, which shows whether an expansion has been left.
class MacroTest : public OwnPpTest {
protected:
    static void define(const char* name, const std::string& text, int parameters) {
        PpMacro* macro = pp_macro_define(name);
        macro->arg_count = parameters;
        macro->model_slot = macro;
        pp_macro_set_text(macro, text.c_str());
    }
    void defaults() {
        pp_init_builtin_macros();
        // X2 needs its result scanned again, SELF and the pair A and B lead back to themselves,
        // and L must give the line where it is used, not where it was defined.
        options({"-DN=42", "-DEMPTY=", "-DY=1", "-DX2=Y+Y", "-DSELF=SELF", "-DA=B", "-DB=A", "-DL=__LINE__"});
        // The text has no parameter marks, so arguments are collected and counted but not put in:
        // F(1, 2) gives a + b.
        pp_def_macro("F", "a+b", 2);
        pp_def_macro("G", "g", 0);
    }
};

struct ExpansionCase {
    bool standard;
    const char* text;
    const char* tokens;
    const char* warning; // "" for none
};

TEST_F(MacroTest, ExpansionsAsTheParserSeesThem) {
    const ExpansionCase cases[] = {
        {true, "int x = N;", "int x = 42 ;", ""},
        {true, "f(EMPTY)", "f ( )", ""},
        {true, "X2", "1 + 1", ""},
        {true, "SELF;", "SELF ;", ""},
        {true, "A B", "A B", ""},
        {true, "F(1, 2)", "a + b", ""},
        {true, "F(1,)", "a + b", ""},
        {true, "F\n  (1, 2)", "a + b", ""},
        {true, "F(1)", "a + b", "wrong number of macro arguments for \"F\""},
        {true, "F()", "a + b", "wrong number of macro arguments for \"F\""},
        {true, "F;", "F ;", ""},
        {true, "F\n;", "F ;", ""},
        {true, "G() G", "g G", ""},
        {true, "a\n__LINE__\n\nL;", "a 2 4 ;", ""},
        {false, "N N", "42 42", ""},
        {false, "F;", ";", "macro \"F\" needs arguments"},
        {false, "X2", "1 + 1", ""},
    };
    for (const ExpansionCase& c : cases) {
        SCOPED_TRACE(c.text);
        restart();
        // Rows switch between the two modes, so the dialect of the row before is cleared first.
        lex_dialect_reset_for_tests();
        if (c.standard)
            standard_mode();
        else
            plain_mode();
        defaults();
        EXPECT_EQ(lexed(c.text), c.tokens);
        if (*c.warning) {
            ASSERT_EQ(reports.size(), 1u) << joined_messages();
            EXPECT_EQ(reports[0].message, c.warning);
            EXPECT_EQ(reports[0].severity, SEV_WARNING);
        } else {
            EXPECT_TRUE(reports.empty()) << joined_messages();
        }
    }
}

TEST_F(MacroTest, FileNameInDoubleQuotesWithBackslashesDoubled) {
    standard_mode();
    pp_init_builtin_macros();
    push_text("__FILE__;", "dir\\x\".h");
    EXPECT_EQ(lex_next(), STRING);
    // Both the backslash and the quote in the name are escaped, so the token stays one valid
    // string literal.
    EXPECT_STREQ(lex_state.token, "\"dir\\\\x\\\".h\"");
}

TEST_F(MacroTest, KAndRRecursionStopsAtTheDepthLimit) {
    plain_mode();
    options({"-DSELF=SELF", "-DGROW=(GROW+1)"});
    // In plain mode SELF is replaced by itself until the limit is reached, and then nothing of it
    // is left.
    EXPECT_EQ(lexed("SELF ; y"), "; y");
    EXPECT_EQ(messages(), std::vector<std::string>{"recursive macro definition of \"SELF\""});
    restart();
    plain_mode();
    options({"-DGROW=(GROW+1)"});
    std::string tokens = lexed("GROW ; y\n");
    // Each level of GROW leaves an opening parenthesis, as many as the limit allows, so only the
    // end is compared.
    EXPECT_EQ(tokens.substr(tokens.size() - 3), "; y");
    EXPECT_EQ(messages(), std::vector<std::string>{"recursive macro definition of \"GROW\""});
    EXPECT_EQ(pp_expansion_stack_size(), 0);
    restart();
    plain_mode();
    options({"-DSELF=SELF"});
    // The failed expansion still makes the condition true, so x is read.
    EXPECT_EQ(lexed("#if SELF\nx\n#endif\ny\n"), "x y");
    EXPECT_EQ(messages().at(0), "recursive macro definition of \"SELF\"");
}

TEST_F(MacroTest, ArgumentArray) {
    standard_mode();
    pp_def_macro("F", "f", 2);
    // Commas inside parentheses or a string do not separate arguments, and blanks and newlines
    // around an argument are cut off. The third argument is one too many: it is reported and left
    // out, so the array ends after two.
    push_text("((a,b), \"x,y\"\n , c\td ) (1)");
    char** args = pp_expand_by_name("F");
    ASSERT_NE(args, nullptr);
    EXPECT_STREQ(args[0], "(a,b)");
    EXPECT_STREQ(args[1], "\"x,y\"");
    EXPECT_EQ(args[2], nullptr);
    EXPECT_EQ(reports.size(), 1u); // three arguments for two parameters
    // The macro's text is waiting to be read and holds its place on the stack.
    EXPECT_EQ(pp_expansion_stack_size(), 1);
    restart();
    standard_mode();
    pp_def_macro("F", "f", 2);
    push_text("(1)");
    args = pp_expand_by_name("F");
    ASSERT_NE(args, nullptr);
    EXPECT_STREQ(args[0], "1");
    // A missing argument is filled in as an empty text, so the array always has one entry per
    // parameter before the null.
    EXPECT_STREQ(args[1], "");
    EXPECT_EQ(args[2], nullptr);
}

TEST_F(MacroTest, ArgumentArrayMarks) {
    standard_mode();
    pp_init_builtin_macros();
    options({"-DN=1"});
    push_text("x");
    char** args = pp_expand_by_name("N");
    ASSERT_NE(args, nullptr);
    // Compared by address: the mark is a shared pointer, which tells an object-like macro from one
    // with an argument text.
    EXPECT_EQ(args[0], PpObjectLikeMark);
    args = pp_expand_by_name("__LINE__");
    ASSERT_NE(args, nullptr);
    // A special macro gives an array that is empty from the start, unlike a name that is no macro,
    // which gives a null array.
    EXPECT_EQ(args[0], nullptr);
    EXPECT_EQ(pp_expand_by_name("x"), nullptr);
}

TEST_F(MacroTest, EndOfFileInsideArguments) {
    standard_mode();
    pp_def_macro("F", "f", 2);
    // The name comes back as an ordinary token, but the argument text read so far is lost.
    EXPECT_EQ(lexed("F(1,"), "F");
    EXPECT_EQ(messages(), std::vector<std::string>{"end of file within macro argument"});
}

TEST_F(MacroTest, CallTestGivesBackWhatItRead) {
    standard_mode();
    pp_def_macro("F", "f", 1);
    options({"-DN=1"});
    push_text(" \n x");
    EXPECT_EQ(pp_is_macro_call("F"), 0);
    // Looking for a parenthesis meant reading past the blanks and the newline; as no call follows,
    // they are all given back.
    EXPECT_EQ(read_cooked(), " \n x");
    push_text(" (x)");
    EXPECT_EQ(pp_is_macro_call("F"), 1);
    // When it is a call, the blank before the parenthesis is not given back.
    EXPECT_EQ(pp_getc(), '(');
    // An object-like macro needs no parenthesis, so what follows does not matter.
    EXPECT_EQ(pp_is_macro_call("N"), 1);
    EXPECT_EQ(pp_is_macro_call("nope"), 0);
    // The same name behind the byte \x1d is not taken as a macro.
    EXPECT_EQ(pp_is_macro_call("\x1dN"), 0);
}

TEST_F(MacroTest, StringizingPastingAndParameters) {
    standard_mode();
    define("S", "\x1c\x7f\x01", 1);
    define("P", "x\xfd\x01", 1);
    // Q is given one parameter, but its text also refers to a second; that mark puts in nothing,
    // so Q(y) becomes [ y ].
    define("Q", "[\x7f\x01\x7f\x02]", 1);
    EXPECT_EQ(lexed("S(a \"b\" 'c')"), "\"a \\\"b\\\" \\'c\\'\"");
    restart();
    standard_mode();
    define("P", "x\xfd\x01", 1);
    define("Q", "[\x7f\x01\x7f\x02]", 1);
    EXPECT_EQ(lexed("P(1) Q(y)"), "x1 [ y ]");
}

TEST_F(MacroTest, Options) {
    char prog[] = "prog", a[] = "a.c", d[] = "-DX", w[] = "-Wall", b[] = "b.c", u[] = "-UX";
    char* argv[] = {prog, a, d, w, b, u};
    // The result counts what stays: the program name and two files, moved together in argv.
    // Options work in their order, so -UX removes what -DX defined.
    EXPECT_EQ(pp_do_options(6, argv), 3);
    EXPECT_STREQ(argv[1], "a.c");
    EXPECT_STREQ(argv[2], "b.c");
    EXPECT_EQ(pp_macro_find("X"), nullptr);
    options({"-DX", "-dy=2", "-DZ="});
    EXPECT_STREQ(pp_macro_find("X")->text, "1");
    EXPECT_STREQ(pp_macro_find("y")->text, "2");
    EXPECT_STREQ(pp_macro_find("Z")->text, "");
    EXPECT_EQ(pp_macro_find("X")->arg_count, PP_MACRO_OBJECT);
    ::testing::internal::CaptureStderr();
    // The byte \x7f introduces a parameter inside a macro text, so a body that contains it is
    // refused.
    options({"-UNOPE", "-Dbad=\x7f"});
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Warning: \"NOPE\" wasn't defined"), std::string::npos) << printed;
    EXPECT_NE(printed.find("macro \"bad\" ignored"), std::string::npos) << printed;
    EXPECT_EQ(pp_macro_find("bad"), nullptr);
}

TEST_F(MacroTest, TableKeepsEveryNameOfAChain) {
    // "ab" and "ba" share a hash; so do names whose sums differ by 64.
    for (const char* name : {"ab", "ba", "A", "a", "ab"}) options({std::string("-D") + name + "=" + name});
    for (const char* name : {"ab", "ba", "A", "a"}) {
        ASSERT_NE(pp_macro_find(name), nullptr) << name;
        EXPECT_STREQ(pp_macro_find(name)->text, name);
    }
    // Taking one name out of a chain must leave the others in it reachable.
    EXPECT_EQ(pp_macro_delete("ba"), 1);
    EXPECT_EQ(pp_macro_delete("ba"), 0);
    EXPECT_NE(pp_macro_find("ab"), nullptr);
    // Lookups stop early on a first byte no name has: redefinitions,
    // removals and a freed table keep that in step.
    EXPECT_EQ(pp_macro_find("b"), nullptr);
    options({"-Dbb=1"});
    EXPECT_EQ(pp_macro_delete("ab"), 1);
    // The deleted ab began with the same byte, which must still count as in use for a.
    EXPECT_NE(pp_macro_find("a"), nullptr);
    EXPECT_EQ(pp_macro_delete("a"), 1);
    EXPECT_EQ(pp_macro_find("ab"), nullptr);
    options({"-Dab=2"});
    EXPECT_STREQ(pp_macro_find("ab")->text, "2");
    // The table must be usable again afterwards, as the last definition shows.
    pp_macro_table_free();
    for (const char* name : {"ab", "A", "bb"}) EXPECT_EQ(pp_macro_find(name), nullptr) << name;
    options({"-Dbb=3"});
    EXPECT_STREQ(pp_macro_find("bb")->text, "3");
}

TEST(BuiltinMacros, DateAndTimeInTheCLocale) {
    std::tm moment{};
    // tm_year counts from 1900 and tm_mon from 0.
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 0;
    moment.tm_mday = 5;
    moment.tm_hour = 9;
    moment.tm_min = 3;
    moment.tm_sec = 4;
    // The day is padded with a blank, the parts of the time with zeros; the quotes belong to the
    // text.
    EXPECT_EQ(pp_builtin_date_text(moment), "\"Jan  5 2026\"");
    EXPECT_EQ(pp_builtin_time_text(moment), "\"09:03:04\"");
}

} // namespace
} // namespace fen::test
