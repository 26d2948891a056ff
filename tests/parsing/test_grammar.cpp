// The grammar and the parser driver: precedence, the dangling else, error
// recovery and its reporting, abort and stack exhaustion.
#include "test_grammar_feed.h"

#include "metrics/control_counters.h"
#include "support/strpool.h"

using namespace grammar_test;

namespace {

// An expression statement inside a function body.
std::string tree_of_expression(const std::string& expression) {
    Result r = parse_file("f ( ) { " + expression + " ; }");
    EXPECT_EQ(r.status, 0) << expression;
    EXPECT_EQ(r.syntax_errors, 0) << expression;
    return r.tree;
}

int syntax_messages() {
    int n = 0;
    for (const auto& [severity, message] : feed_state.reports)
        n += severity == fen::SEV_SYNTAX && message.rfind("syntax error", 0) == 0;
    return n;
}

} // namespace

TEST(GrammarTest, OperatorsGroupAsInC) {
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

TEST(GrammarTest, FedTokensCarryWhatTheLexerGives) {
    Result r = parse_file("f ( ) { x = 1.5 ; y += 'c' ; z <<= 0x1e ; }");
    ASSERT_EQ(r.status, 0);
    const fen::ModelBuiltins& b = fen::model_builtins;
    const struct {
        size_t index;
        const char* name;
        void* node;
    } cases[] = {
        {5, "=", b.FunctionAssign}, {6, nullptr, b.TypeDouble},       {9, "+=", b.FunctionAddAssign},
        {10, nullptr, b.TypeInt},   {13, "<<=", b.FunctionLshAssign}, {14, nullptr, b.TypeInt},
    };
    for (const auto& c : cases) {
        const yystype& value = feed_state.values.at(c.index);
        EXPECT_STREQ(value.name, c.name) << c.index;
        EXPECT_EQ(value.node, c.node) << c.index;
    }
    for (const yystype& value : feed_state.values) EXPECT_EQ(value.file, feed_file);
    ASSERT_NE(feed_file, nullptr);
    EXPECT_EQ(Origin_get_file_handle(fen::sema.unit_scope), feed_file->handle);
}

// The texts of a file's tokens end with its unit; nothing keeps one after it.
TEST(GrammarTest, NoTokenTextOutlivesItsUnit) {
    ASSERT_EQ(parse_file("struct S * p ;").status, 0);
    EXPECT_EQ(fen::decl_state.last_tag_name, nullptr);
}

TEST(GrammarTest, ElseBelongsToTheInnermostIf) {
    const std::string tree = tree_of_expression("if ( a ) if ( b ) x ; else y");
    EXPECT_NE(tree.find("(if ( (a )) ((if ( (b )) (x ;)) else (y ;)))"), std::string::npos) << tree;
}

TEST(GrammarTest, EmptyAndTrivialFilesAreAccepted) {
    for (const char* source : {"", ";", "int x ;", "int f ( void ) ;", "int f ( ) { }"}) {
        Result r = parse_file(source);
        EXPECT_EQ(r.status, 0) << source;
        EXPECT_EQ(r.syntax_errors, 0) << source;
    }
}

TEST(GrammarTest, CodesWithoutATokenAreSyntaxErrorsThatRecover) {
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

// Half-typed loops and other constructs cut short before the '}' of their
// body: the recovery that resumes at the '}' and fails there goes on below
// the construct, so each is one error and the file goes on after it.
TEST(GrammarTest, AConstructCutShortBeforeItsBodyEndIsOneError) {
    for (const char* broken : {"do ;", "do { }", "do x ( ) ;", "do { } while", "do do", "do", "for (", "for ( ; ;",
                               "for ( int i ;", "for ( i = 0 ; i < n ; i ++", "while ( 1 )", "if ( 1 )", "switch (",
                               "do { } while ( 1 )", "x = ( 1 +", "return ( a"}) {
        Result r = parse_file(std::string("void f ( void ) { ") + broken + " } int after ;");
        EXPECT_EQ(r.status, 0) << broken;
        EXPECT_EQ(r.syntax_errors, 1) << broken;
        EXPECT_EQ(syntax_messages(), 1) << broken;
        EXPECT_NE(r.tree.find("(int after ;)"), std::string::npos) << broken << ": " << r.tree;
    }
}

// Every broken construct is reported, each once.
TEST(GrammarTest, EachBrokenConstructIsReportedOnce) {
    const struct {
        const char* source;
        int errors;
    } cases[] = {
        {"f ( ) { a = ) ; b = ) ; }", 2},
        // An old-style parameter declaration ends before the body, whose
        // broken statement is the second error.
        {"int f ( a ) int a ; x { a b ; }", 2},
        {"int f ( a ) int a ; x { a ; b c ; }", 2},
        {"f ( ) { x = ( ; ) ; }", 2},
    };
    for (const auto& c : cases) {
        Result r = parse_file(c.source);
        EXPECT_EQ(r.status, 0) << c.source;
        EXPECT_EQ(r.syntax_errors, c.errors) << c.source;
        EXPECT_EQ(syntax_messages(), c.errors) << c.source;
    }
}

// A parenthesis cut short ends at its ')', or before what cannot stand in it.
TEST(GrammarTest, ABrokenParenthesisEndsAtItsCloseOrBeforeTheEndOfItsConstruct) {
    const struct {
        const char* source;
        const char* kept; // what the tree holds after the broken parenthesis
    } cases[] = {
        // The ')' of an inner parenthesis does not end the outer one.
        {"f ( ) { if ( ( a b ) ) { x ; } y ; }", "(if ( ((( error) )) ({ (x ;) })) (y ;)"},
        {"f ( ) { if ( a b { x ; } y ; }", "(if ( error ({ (x ;) })) (y ;)"},
        {"int g ( int a ; int b ;", "(int (g ( error) ;) (int b ;)"},
        {"int g ( int ( ) ; int b ;", "(int (g ( error) ;) (int b ;)"},
        {"int g ( int a b ) { return a ; }", "(int (g ( error) ({ (return a ;) }))"},
        {"f ( ) { x = ( a b { 1 } ) ; y ; }", "(x = (( error)) ;) (y ;)"},
        {"f ( ) { x = ( a b ; y ; }", "(x = (( error)) ;) (y ;)"},
        {"f ( ) { x = ( a b } int after ;", "(int after ;)"},
    };
    for (const auto& c : cases) {
        Result r = parse_file(c.source);
        EXPECT_EQ(r.status, 0) << c.source;
        EXPECT_EQ(r.syntax_errors, 1) << c.source;
        EXPECT_NE(r.tree.find(c.kept), std::string::npos) << c.source << ": " << r.tree;
    }
}

TEST(GrammarTest, RecoveryFlagSpansTheErrorAlternative) {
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

TEST(GrammarTest, EndOfInputWhileRecoveringAborts) {
    Result r = parse_file("int a ; int x )");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.syntax_errors, 1);
    EXPECT_EQ(syntax_messages(), 1);
    // The aborted parse is still recovering; the next file starts afresh.
    EXPECT_EQ(fen::parse_in_recovery(), 1);
    fen::parse_reset_recovery();
    EXPECT_EQ(fen::parse_in_recovery(), 0);
}

TEST(GrammarTest, ABrokenFunctionHeadIsOneError) {
    Result r = parse_file("int f ( x ) ] { y ; } int z ;");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.syntax_errors, 1);
}

// The stacks grow with the input; a depth beyond their bound is one error
// ("memory exhausted"), and the next file parses as if nothing happened.
TEST(GrammarTest, NestingIsBoundedByTheStacksOnly) {
    const auto nested = [](int depth) {
        std::string text = "int ";
        for (int i = 0; i < depth; ++i) text += "( ";
        text += "x ";
        for (int i = 0; i < depth; ++i) text += ") ";
        return text + ";";
    };
    // 200 levels fit in the initial stacks, the others need them grown.
    for (int depth : {200, 4000, 100000}) {
        Result r = parse_file(nested(depth), false);
        EXPECT_EQ(r.status, 0) << depth;
        EXPECT_EQ(r.syntax_errors, 0) << depth;
    }
    // Blocks nest deeper than the 127 levels C asks compilers to take.
    std::string blocks_text = "f ( )";
    for (int i = 0; i < 5000; ++i) blocks_text.insert(5, " {").append(" }");
    Result blocks = parse_file(blocks_text, false);
    EXPECT_EQ(blocks.status, 0);
    EXPECT_EQ(blocks.syntax_errors, 0);
    fen::parse_set_max_depth(1000);
    Result r = parse_file(nested(1000), false);
    fen::parse_set_max_depth(0);
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(feed_state.reports.size(), 1u);
    EXPECT_EQ(feed_state.reports[0].first, fen::SEV_ERROR);
    EXPECT_EQ(feed_state.reports[0].second.rfind("memory exhausted", 0), 0u) << feed_state.reports[0].second;
    Result next = parse_file(nested(4000) + " int y ;", false);
    EXPECT_EQ(next.status, 0);
    EXPECT_TRUE(feed_state.reports.empty());
}

// A source stops at its 1000th syntax error with one message more; what was
// built stays, and the next source starts afresh.
TEST(GrammarTest, ASourceStopsAtItsThousandthSyntaxError) {
    std::string source = "int first ;";
    for (int i = 0; i < 1200; ++i) source += " x y ;";
    Result r = parse_file(source + " int last ;", false);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(syntax_messages(), fen::PARSE_SYNTAX_ERROR_LIMIT);
    ASSERT_EQ(feed_state.reports.size(), size_t{fen::PARSE_SYNTAX_ERROR_LIMIT} + 1);
    EXPECT_EQ(feed_state.reports.back(),
              std::make_pair(int{fen::SEV_SYNTAX},
                             std::string("too many syntax errors, the rest of the source is not analysed")));
    EXPECT_LT(feed_state.delivered.size(), feed_state.tokens.size()) << "the rest is not read";
    EXPECT_NE(fen::scope_lookup(fen::model_builtins.scope_global, fen::symbol_match_variable,
                                fen::strpool_intern(nullptr, "first")),
              0);
    Result next = parse_file("x y ; int z ;");
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.syntax_errors, 1);
}
