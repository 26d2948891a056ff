// The lexer: token kinds, constants and their types, messages, and bytes above 0x7F.
#include "test_lex_fixture.h"

#include "lexing/lex.h"
#include "metrics/metrics.h"

namespace fen::test {
namespace {

// Feeds short texts to the lexer and checks the token numbers, the value filled in with each token
// and the messages collected in reports. A text is pushed as input and tokens are pulled one at a
// time through lex_next(), which writes into the same value member each time, so a check on value
// must come before the next pull. Tests that lex several texts call restart() between them to
// begin a new input with empty reports.
TEST_F(LexTest, OperatorsAndPunctuators) {
    standard_mode();
    EXPECT_EQ(tokens_of("a->b != == <= >= && || ++ -- << >> < > ! % & * + - / : ^ | = ? ~ . , ; ( ) [ ] { } #"),
              (std::vector<int>{IDENTIFICATEUR,
                                ACCES_CHAMP,
                                IDENTIFICATEUR,
                                NEQ,
                                EQ,
                                LOET,
                                GOET,
                                ANDAND,
                                OROR,
                                PLUSPLUS,
                                MINUSMINUS,
                                LSHIFT,
                                RSHIFT,
                                LT,
                                GT,
                                '!',
                                '%',
                                '&',
                                '*',
                                '+',
                                '-',
                                '/',
                                ':',
                                '^',
                                '|',
                                '=',
                                '?',
                                '~',
                                '.',
                                ',',
                                ';',
                                '(',
                                ')',
                                '[',
                                ']',
                                '{',
                                '}',
                                '#'}));
    restart();
    // A digraph gives the same token number as the bracket it stands for, so the parser cannot
    // tell the two spellings apart. There is no := operator, and it comes out as two tokens.
    EXPECT_EQ(tokens_of("<% %> <: :> :="), (std::vector<int>{'{', '}', '[', ']', ':', '='}));
    restart();
    // The longest operator wins, reading from the left: <<= is not split into << and =, and -->
    // becomes -- and > rather than - and ->.
    EXPECT_EQ(texts_of("a<<=b-->c"), (std::vector<std::string>{"a", "<<=", "b", "--", ">", "c"}));
}

TEST_F(LexTest, AssignmentsCarryTheirOperator) {
    struct AssignCase {
        const char* text;
        // A pointer to member names the field, and the builtin itself is read from model_builtins
        // only when the check runs.
        Function* ModelBuiltins::*function;
    };
    const AssignCase cases[] = {
        {"+=", &ModelBuiltins::FunctionAddAssign},  {"-=", &ModelBuiltins::FunctionSubAssign},
        {"*=", &ModelBuiltins::FunctionMulAssign},  {"/=", &ModelBuiltins::FunctionDivAssign},
        {"%=", &ModelBuiltins::FunctionModAssign},  {"&=", &ModelBuiltins::FunctionBandAssign},
        {"|=", &ModelBuiltins::FunctionBorAssign},  {"^=", &ModelBuiltins::FunctionBxorAssign},
        {"<<=", &ModelBuiltins::FunctionLshAssign}, {">>=", &ModelBuiltins::FunctionRshAssign},
    };
    for (const AssignCase& c : cases) {
        restart();
        // The compound operators share one token number, so the parser learns which one it has
        // from value.node.
        EXPECT_EQ(lex_one(c.text), ASSIGNMENT) << c.text;
        EXPECT_STREQ(value.name, c.text);
        EXPECT_EQ(value.node, model_builtins.*c.function) << c.text;
    }
    restart();
    // A plain = keeps its own token number, yet carries a name and a node as the compound
    // operators do.
    EXPECT_EQ(lex_one("="), '=');
    EXPECT_STREQ(value.name, "=");
    EXPECT_EQ(value.node, model_builtins.FunctionAssign);
}

// Each token's value holds only what its own kind sets: the fields of the
// token before it (a name, a literal's text and type, an operator) are gone.
TEST_F(LexTest, TokenValuesCarryNothingOfThePreviousToken) {
    struct StaleCase {
        const char* text; // the second token is the one checked
        int second;
        const char* own_text; // a literal's own
    };
    const StaleCase cases[] = {
        {"x int", SPECIFICATEUR_DE_TYPE, nullptr},
        {"x ;", ';', nullptr},
        {"= ,", ',', nullptr},
        {"+= )", ')', nullptr},
        {"12 {", '{', nullptr},
        {"'a' ]", ']', nullptr},
        {"x 'a'", CONSTANT, "'a'"},
        {"x \"s\"", STRING, "\"s\""},
    };
    for (const StaleCase& c : cases) {
        restart();
        push_text(c.text);
        // The first token is pulled only to fill value with something that could be left behind
        // for the second.
        lex_next();
        EXPECT_EQ(lex_next(), c.second) << c.text;
        EXPECT_EQ(value.name, nullptr) << c.text;
        if (c.own_text != nullptr) {
            EXPECT_STREQ(value.text, c.own_text) << c.text;
        } else {
            EXPECT_EQ(value.text, nullptr) << c.text;
        }
        // A constant is left out here because its node holds its own type.
        if (c.second != CONSTANT) {
            EXPECT_EQ(value.node, nullptr) << c.text;
        }
    }
    restart();
    // An identifier sets a name, so it does not fit the table above. The int before it sets
    // specifier bits, which must be back to 0 for x.
    push_text("int x");
    lex_next();
    EXPECT_EQ(lex_next(), IDENTIFICATEUR);
    EXPECT_EQ(value.spec_bits, 0u);
}

TEST_F(LexTest, ConstantsAndTheirTypes) {
    struct ConstantCase {
        const char* text;
        Type* ModelBuiltins::*type;
    };
    // The suffix is read together with the form of the number: l gives long on 3l but long double
    // on .5L, and a floating constant without a suffix is a double. Character constants have type
    // int, as in C, and here the wide L'x' does too.
    const ConstantCase cases[] = {
        {"0x1Fu", &ModelBuiltins::TypeUnsignedInt},
        {"10UL", &ModelBuiltins::TypeUnsignedLong},
        {"1LL", &ModelBuiltins::TypeLongLong},
        {"7ull", &ModelBuiltins::TypeUnsignedLongLong},
        {"42", &ModelBuiltins::TypeInt},
        {"3l", &ModelBuiltins::TypeLong},
        {"2.5f", &ModelBuiltins::TypeFloat},
        {"1e10", &ModelBuiltins::TypeDouble},
        {".5L", &ModelBuiltins::TypeLongDouble},
        {"1.5e+3", &ModelBuiltins::TypeDouble},
        {"0x1p-2", &ModelBuiltins::TypeDouble},
        {"0b101", &ModelBuiltins::TypeInt},
        {"017", &ModelBuiltins::TypeInt},
        {"'a'", &ModelBuiltins::TypeInt},
        {"'\\''", &ModelBuiltins::TypeInt},
        {"L'x'", &ModelBuiltins::TypeInt},
    };
    for (const ConstantCase& c : cases) {
        restart();
        EXPECT_EQ(lex_one(c.text), CONSTANT) << c.text;
        EXPECT_EQ(value.node, model_builtins.*c.type) << c.text;
        EXPECT_STREQ(lex_state.token, c.text);
        EXPECT_EQ(value.name, nullptr);
        EXPECT_TRUE(reports.empty()) << c.text << ": " << reports[0].message;
    }
}

TEST_F(LexTest, LexicalErrorsAreSyntaxErrorsAndLexingGoesOn) {
    struct ErrorCase {
        const char* text;
        const char* message;
        int first_token;
    };
    // A malformed number or character constant still comes out as CONSTANT, so the parser can go
    // on after the message. In the case with a newline after 'a the constant stops at the line
    // end, which is why the ; on the next line is still found.
    const ErrorCase cases[] = {
        {"1.2.3;", "invalid floating constant", CONSTANT},
        {"0b1.1;", "invalid floating constant", CONSTANT},
        {"0x;", "invalid numeric constant", CONSTANT},
        {"12ab;", "nondigits in number", CONSTANT},
        {"'';", "invalid character constant", CONSTANT},
        {"'a\n;", "invalid character constant", CONSTANT},
        {"..;", "parse error at `..'", '.'},
        {"\\ ;", "Invalid character '\\' in code", '\\'},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        restart();
        std::vector<int> tokens = tokens_of(c.text);
        // Calling front() or back() on an empty vector is undefined, so the test has to stop here
        // if nothing was lexed.
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.front(), c.first_token);
        EXPECT_EQ(tokens.back(), ';');
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].message, c.message);
        EXPECT_EQ(reports[0].severity, SEV_SYNTAX);
    }
    restart();
    lex_one("1.2.3");
    // A malformed number has no type to give, whereas the empty character constant below is still
    // an int. Code that reads the node of a constant must therefore expect null.
    EXPECT_EQ(value.node, nullptr); // no type
    restart();
    lex_one("''");
    EXPECT_EQ(value.node, model_builtins.TypeInt);
}

TEST_F(LexTest, DotsAndEllipsis) {
    // A dot is decided by what follows it: a digit makes .5 a constant, two more dots make the
    // ellipsis, and otherwise it stands alone.
    EXPECT_EQ(tokens_of(". ... .5 a.b"),
              (std::vector<int>{'.', POINT_POINT_POINT, CONSTANT, IDENTIFICATEUR, '.', IDENTIFICATEUR}));
}

TEST_F(LexTest, StringsAndWideLiterals) {
    standard_mode();
    // An escaped quote does not close the string, and a comment opener inside it is plain text. L
    // is a prefix only with a quote right after it; elsewhere it is an identifier.
    EXPECT_EQ(texts_of("\"a\\\"/*b\" L\"w\" L'c' L l x"),
              (std::vector<std::string>{"\"a\\\"/*b\"", "L\"w\"", "L'c'", "L", "l", "x"}));
    restart();
    EXPECT_EQ(tokens_of("\"s\" L\"w\" L'c' L"), (std::vector<int>{STRING, STRING, CONSTANT, IDENTIFICATEUR}));
    restart();
    // An unclosed string ends with its line, so x on the next line is still a token of its own.
    EXPECT_EQ(tokens_of("\"open\nx"), (std::vector<int>{STRING, IDENTIFICATEUR}));
}

TEST_F(LexTest, LiteralsEndingInAnEscapedBackslashEndAtTheirQuote) {
    standard_mode();
    struct LiteralCase {
        const char* text;
        std::vector<std::string> texts;
        std::vector<int> tokens;
    };
    // Backslashes pair up from the left, and a quote closes the literal unless an unpaired
    // backslash stands before it. In the third case the first two backslashes form a pair, the
    // third escapes the quote after it, and the next quote closes the string.
    const LiteralCase cases[] = {
        {R"("a\\" x)", {R"("a\\")", "x"}, {STRING, IDENTIFICATEUR}},
        {R"("\\" "b")", {R"("\\")", R"("b")"}, {STRING, STRING}},
        {R"("\\\"" x)", {R"("\\\"")", "x"}, {STRING, IDENTIFICATEUR}},
        {R"('\\' x)", {R"('\\')", "x"}, {CONSTANT, IDENTIFICATEUR}},
        {R"(L'\\' ';')", {R"(L'\\')", "';'"}, {CONSTANT, CONSTANT}},
        {R"(L"\\" x)", {R"(L"\\")", "x"}, {STRING, IDENTIFICATEUR}},
    };
    for (const LiteralCase& c : cases) {
        SCOPED_TRACE(c.text);
        restart();
        EXPECT_EQ(texts_of(c.text), c.texts);
        // The text is pushed again for its token numbers. As restart() clears reports, the check
        // below sees the messages of this second pass only.
        restart();
        EXPECT_EQ(tokens_of(c.text), c.tokens);
        EXPECT_TRUE(reports.empty()) << reports[0].message;
    }
}

// A literal's text is its value, in a function body and at file level alike.
TEST_F(LexTest, LiteralTextIsKeptEverywhere) {
    for (int body : {0, 1}) {
        in_function_body = body;
        restart();
        EXPECT_EQ(lex_one("\"s\""), STRING);
        EXPECT_STREQ(value.text, "\"s\"");
        restart();
        EXPECT_EQ(lex_one("'c'"), CONSTANT);
        EXPECT_STREQ(value.text, "'c'");
    }
    // in_function_body is a global, so it is put back to file level for the tests that follow.
    in_function_body = 0;
}

TEST_F(LexTest, IdentifiersNamesAndTypedefNames) {
    typedef_declare("T");
    // Typedef names are case sensitive: T was declared and gives NOM_DE_TYPE, while t is a plain
    // identifier.
    EXPECT_EQ(tokens_of("T t _x9 @at"),
              (std::vector<int>{NOM_DE_TYPE, IDENTIFICATEUR, IDENTIFICATEUR, IDENTIFICATEUR}));
    restart();
    EXPECT_EQ(lex_one("name1 "), IDENTIFICATEUR);
    EXPECT_STREQ(value.name, "name1");
    EXPECT_EQ(value.text, nullptr);
    EXPECT_STREQ(lex_last_identifier(), "name1");
}

TEST_F(LexTest, DollarIsAnIdentifierCharacterOnlyOnceADialectIsSelected) {
    // This check must come before standard_mode(), because it depends on the state SetUp leaves,
    // with no dialect selected.
    EXPECT_EQ(texts_of("a$b"), (std::vector<std::string>{"a", "$", "b"}));
    restart();
    standard_mode();
    EXPECT_EQ(texts_of("a$b $c"), (std::vector<std::string>{"a$b", "$c"}));
}

TEST_F(LexTest, AtSignIsSkippedInIar) {
    lex_set_dialect("IAR");
    // The @ gives no token but the address after it does, so the parser sees the number directly
    // after x.
    EXPECT_EQ(texts_of("int x @ 0x10;"), (std::vector<std::string>{"int", "x", "0x10", ";"}));
}

TEST_F(LexTest, BytesAboveAsciiAreTokensOfTheirOwn) {
    // The bytes must be widened as unsigned values. Through a signed char, 0xff would become -1,
    // the usual value of EOF, and could be taken for the end of input.
    EXPECT_EQ(tokens_of("a \x80 \xff b"), (std::vector<int>{IDENTIFICATEUR, 0x80, 0xff, IDENTIFICATEUR}));
}

TEST_F(LexTest, PositionsOfTokens) {
    std::vector<Lexed> lexed = lex_all("a\n\n  b /* c\n */ d\\\ne\n");
    ASSERT_EQ(lexed.size(), 4u);
    EXPECT_EQ(lexed[0].line, 1);
    EXPECT_EQ(lexed[1].line, 3);
    EXPECT_EQ(lexed[2].line, 4);
    EXPECT_EQ(lexed[3].line, 5);
}

TEST_F(LexTest, EndOfInputIsRepeated) {
    EXPECT_EQ(lex_one("x"), IDENTIFICATEUR);
    // A caller may ask again after the end, and gets the same answer instead of a read past the
    // input.
    EXPECT_EQ(lex_next(), LexEndOfInput);
    EXPECT_EQ(lex_next(), LexEndOfInput);
    EXPECT_EQ(lex_state.end_of_input, 1);
}

TEST_F(LexTest, LongTokensGrowTheBuffer) {
    std::string name(5000, 'n');
    // The x after the 5000 letters shows that reading goes on at the right place once the buffer
    // has grown.
    EXPECT_EQ(texts_of(name + " x"), (std::vector<std::string>{name, "x"}));
}

// A file is read in blocks: a name split by a block's end, or longer than a
// block, is still one token.
TEST_F(LexTest, NamesAcrossTheBlocksOfAFile) {
    const std::string long_name(3 * PpLineBufferSize, 'L');
    // The start moves so that each split of the 7 letters of split_9 meets the block's end: at
    // PpLineBufferSize - 6 only the 9 falls in the next block, at - 1 all but the s does. The last
    // two rounds start at the boundary and just after it.
    for (int before = PpLineBufferSize - 6; before <= PpLineBufferSize + 1; ++before) {
        restart();
        std::string text(static_cast<size_t>(before), ' ');
        text += "split_9 x" + long_name + "=y";
        EXPECT_EQ(texts_of(text), (std::vector<std::string>{"split_9", "x" + long_name, "=", "y"})) << before;
    }
}

TEST_F(LexTest, CommentCountsMoveIntoTheLexer) {
    standard_mode();
    lex_all("/* a */ x /* bc\n */ y");
    EXPECT_EQ(comment_metrics.total.blocks, 2);
    EXPECT_EQ(comment_metrics.total.lines, 2); // the second starts where the first ended
    EXPECT_EQ(comment_metrics.total.letters, 3);
    // The total covers both comments, 1 + 2 letters, but pending holds only what was gathered for
    // the last token: bc, read before y.
    EXPECT_EQ(comment_metrics.pending.letters, 2);
}

// The character after a name is read with it: a comment right there counts
// with the name's token, one after a blank with the next token.
TEST_F(LexTest, ACommentRightAfterANameCountsWithTheName) {
    standard_mode();
    // The blank after y is the character read with it, so the comment behind that blank waits for
    // z. The letters pending after each token are therefore 2, 0 and 1.
    push_text("x/* bc */ y /* d */z");
    EXPECT_EQ(lex_next(), IDENTIFICATEUR);
    EXPECT_EQ(comment_metrics.pending.letters, 2);
    EXPECT_EQ(lex_next(), IDENTIFICATEUR);
    EXPECT_EQ(comment_metrics.pending.letters, 0);
    EXPECT_EQ(lex_next(), IDENTIFICATEUR);
    EXPECT_EQ(comment_metrics.pending.letters, 1);
}

TEST_F(LexTest, ParserMessages) {
    struct MessageCase {
        const char* text;
        const char* message;
    };
    // yyerror describes the token lexed last, so each text is lexed first. Characters that cannot
    // be printed are shown in octal with a leading 0: 0x7f is 127, which gives 0177.
    const MessageCase cases[] = {
        {"foo", "syntax error before `foo'"},
        {"\"s\"", "syntax error before string constant"},
        {"'c'", "syntax error before character constant"},
        {"\x01", "syntax error before character 01"},
        {"\x7f", "syntax error before character 0177"},
    };
    for (const MessageCase& c : cases) {
        restart();
        lex_one(c.text);
        yyerror("syntax error");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].message, c.message);
        EXPECT_EQ(reports[0].severity, SEV_SYNTAX);
    }
    restart();
    lex_all("x");
    yyerror("syntax error");
    EXPECT_EQ(reports.back().message, "syntax error at end of file");
    restart();
    // The severity follows the message, as this one is an error and not a syntax error. The 300
    // letters of the token must not swell the text.
    lex_one(std::string(300, 'q'));
    yyerror("memory exhausted");
    EXPECT_EQ(reports.back().severity, SEV_ERROR);
    EXPECT_LT(reports.back().message.size(), 100u);
    // A colon token is shown, not taken for the reporter's separator.
    restart();
    lex_one(":");
    testing::internal::CaptureStderr();
    yyerror("syntax error");
    std::string printed = testing::internal::GetCapturedStderr();
    // The expected text runs up to the newline, so a message cut at the token's colon would not
    // match.
    EXPECT_NE(printed.find("): Error:  syntax error before `:'\n"), std::string::npos) << printed;
}

} // namespace
} // namespace fen::test
