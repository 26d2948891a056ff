// The grammar and the parser driver: precedence, the dangling else, error
// recovery and its reporting, abort and stack exhaustion.
#include "test_grammar_feed.h"

#include "metrics/ctr.h"

using namespace grammar_test;

namespace {

// An expression statement inside a function body.
std::string tree_of_expression(const std::string& expression)
{
    Result r = parse_file("f ( ) { " + expression + " ; }");
    EXPECT_EQ(r.status, 0) << expression;
    EXPECT_EQ(r.syntax_errors, 0) << expression;
    return r.tree;
}

int syntax_messages()
{
    int n = 0;
    for (const auto& [severity, message] : feed_state.reports)
        n += severity == fen::SEV_SYNTAX && message.rfind("syntax error", 0) == 0;
    return n;
}

} // namespace

TEST(GrammarTest, OperatorsGroupAsInC)
{
    const struct {
        const char* expression;
        const char* grouping;
    } cases[] = {
        {"a - b - c", "((a - b) - c)"},
        {"a + b * c", "(a + (b * c))"},
        {"a = b += c", "(a = (b += c))"},
        {"a = b = c", "(a = (b = c))"},
        {"a || b && c", "(a || (b && c))"},
        {"a & b | c ^ d", "((a & b) | (c ^ d))"},
        {"a < b == c", "((a < b) == c)"},
        {"x << 1 + 2", "(x << (1 + 2))"},
        {"a ? b : c ? d : e", "(a ? b : (c ? d : e))"},
        {"a ? b : c = d", "((a ? b : c) = d)"},
        {"- a * b", "((- a) * b)"},
        {"* p ++", "(* (p ++))"},
        {"a . b -> c", "((a . b) -> c)"},
    };
    for (const auto& c : cases) {
        const std::string tree = tree_of_expression(c.expression);
        EXPECT_NE(tree.find(c.grouping), std::string::npos) << c.expression << " in " << tree;
    }
}

TEST(GrammarTest, FedTokensCarryWhatTheLexerGives)
{
    Result r = parse_file("f ( ) { x = 1.5 ; y += 'c' ; z <<= 0x1e ; }");
    ASSERT_EQ(r.status, 0);
    const fen::ModelBuiltins& b = fen::model_builtins;
    const struct {
        size_t index;
        const char* name;
        void* node;
    } cases[] = {
        {5, "=", b.FunctionAssign}, {6, nullptr, b.TypeDouble}, {9, "+=", b.FunctionAddAssign},
        {10, nullptr, b.TypeInt},   {13, "<<=", b.FunctionLshAssign}, {14, nullptr, b.TypeInt},
    };
    for (const auto& c : cases) {
        const yystype& value = feed_state.values.at(c.index);
        EXPECT_STREQ(value.name, c.name) << c.index;
        EXPECT_EQ(value.node, c.node) << c.index;
    }
    for (const yystype& value : feed_state.values)
        EXPECT_EQ(value.file, feed_file);
    ASSERT_NE(feed_file, nullptr);
    EXPECT_EQ(Origin_get_file_handle(fen::sema.unit_scope), feed_file->handle);
}

// The texts of a file's tokens end with its unit; nothing keeps one after it.
TEST(GrammarTest, NoTokenTextOutlivesItsUnit)
{
    ASSERT_EQ(parse_file("struct S * p ;").status, 0);
    EXPECT_EQ(fen::decl_state.last_tag_name, nullptr);
}

TEST(GrammarTest, ElseBelongsToTheInnermostIf)
{
    const std::string tree = tree_of_expression("if ( a ) if ( b ) x ; else y");
    EXPECT_NE(tree.find("(if ( (a )) ((if ( (b )) (x ;)) else (y ;)))"), std::string::npos) << tree;
}

TEST(GrammarTest, EmptyAndTrivialFilesAreAccepted)
{
    for (const char* source : {"", ";", "int x ;", "int f ( void ) ;", "int f ( ) { }"}) {
        Result r = parse_file(source);
        EXPECT_EQ(r.status, 0) << source;
        EXPECT_EQ(r.syntax_errors, 0) << source;
    }
}

TEST(GrammarTest, CodesWithoutATokenAreSyntaxErrorsThatRecover)
{
    // A byte above 0x7F, a code between the named tokens' range and the
    // characters, and characters no rule uses.
    for (const char* bad : {"@128", "@255", "@257", "@400", "@64", "@36"}) {
        Result r = parse_file(std::string("int x ; ") + bad + " ; int y ;");
        EXPECT_EQ(r.status, 0) << bad;
        EXPECT_EQ(r.syntax_errors, 1) << bad;
        EXPECT_EQ(syntax_messages(), 1) << bad;
        EXPECT_EQ(feed_state.tokens.size() + 1, feed_state.delivered.size()) << "the whole file is read";
    }
}

TEST(GrammarTest, ErrorsWithinThreeShiftsOfTheLastOneAreNotReported)
{
    // After "x" the block is recovered by its error alternative: "{" and "a"
    // are shifted, then "b" is a second error, too soon to be reported.
    Result soon = parse_file("int f ( a ) int a ; x { a b ; }");
    EXPECT_EQ(soon.status, 0);
    EXPECT_EQ(soon.syntax_errors, 1);
    // With three tokens shifted in between, the second one is reported.
    Result later = parse_file("int f ( a ) int a ; x { a ; b c ; }");
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.syntax_errors, 2);
    // An error alternative that completes ends the quiet period at once.
    Result apart = parse_file("f ( ) { a = ) ; b = ) ; }");
    EXPECT_EQ(apart.status, 0);
    EXPECT_EQ(apart.syntax_errors, 2);
}

TEST(GrammarTest, RecoveryFlagSpansTheErrorAlternative)
{
    const int32_t lines_before = fen::ctr_get(fen::CTR_LC_PARSE);
    Result r = parse_file("int x , ) ) ;");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.syntax_errors, 1);
    // Read: int, x, ',', ')' (the error), then ')' and ';' while recovering;
    // the end of input after the alternative completed.
    EXPECT_EQ(feed_state.recovery_flags, (std::vector<int>{0, 0, 0, 0, 1, 1, 0}));
    EXPECT_EQ(fen::parse_in_recovery(), 0);
    // One error token; the rest of the declaration is skipped without it.
    EXPECT_EQ(fen::ctr_get(fen::CTR_LC_PARSE), lines_before + 1);
    EXPECT_EQ(r.tree, "error") << r.tree;
}

TEST(GrammarTest, EndOfInputWhileRecoveringAborts)
{
    Result r = parse_file("int a ; int x )");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.syntax_errors, 1);
    EXPECT_EQ(syntax_messages(), 1);
    // The aborted parse is still recovering; the next file starts afresh.
    EXPECT_EQ(fen::parse_in_recovery(), 1);
    fen::parse_reset_recovery();
    EXPECT_EQ(fen::parse_in_recovery(), 0);
}

TEST(GrammarTest, ABrokenFunctionHeadIsOneError)
{
    Result r = parse_file("int f ( x ) ] { y ; } int z ;");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.syntax_errors, 1);
}

TEST(GrammarTest, DeepNestingExhaustsTheStacks)
{
    const auto nested = [](int depth) {
        std::string text = "int ";
        for (int i = 0; i < depth; ++i)
            text += "( ";
        text += "x ";
        for (int i = 0; i < depth; ++i)
            text += ") ";
        return text + ";";
    };
    // 200 levels fit in the initial stacks, 4000 need them grown.
    for (int depth : {200, 4000}) {
        Result r = parse_file(nested(depth), false);
        EXPECT_EQ(r.status, 0) << depth;
        EXPECT_EQ(r.syntax_errors, 0) << depth;
    }
    Result r = parse_file(nested(10000), false);
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(feed_state.reports.size(), 1u);
    EXPECT_EQ(feed_state.reports[0].first, fen::SEV_ERROR);
    EXPECT_EQ(feed_state.reports[0].second.rfind("memory exhausted", 0), 0u) << feed_state.reports[0].second;
}
