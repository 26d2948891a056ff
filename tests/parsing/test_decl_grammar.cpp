// What the declarator actions record beside the model while tokens are fed:
// the static-function set and the count of declarators.
#include "test_grammar_feed.h"

#include "instrument/instfunc.h"

using namespace grammar_test;

TEST(DeclGrammarTest, StaticFunctionDeclaratorsJoinTheStaticSetAtTheirParenthesis) {
    fen::instfunc_tables_init();
    Result r = parse_file("static int f ( int ) ; int g ( int ) ; static int v ;");
    EXPECT_EQ(r.syntax_errors, 0);
    EXPECT_TRUE(fen::instfunc_static_contains("f"));
    EXPECT_FALSE(fen::instfunc_static_contains("g"));
    EXPECT_FALSE(fen::instfunc_static_contains("v"));
    fen::instfunc_tables_free();
}

TEST(DeclGrammarTest, DeclaratorsThatDeclareNoTypedefNameAreCounted) {
    fen::function_metrics.declarator_count = 0;
    Result r = parse_file("int a , * b ; typedef int T , U ; T c ; int f ( int x , T y ) ;");
    EXPECT_EQ(r.syntax_errors, 0);
    // a, b, c, f and the parameters x and y; not T and U.
    EXPECT_EQ(fen::function_metrics.declarator_count, 6);
}
