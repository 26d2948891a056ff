// Typedef-name bookkeeping of the grammar's actions: which identifiers the
// parser is handed as type names while real C is parsed.
#include "test_grammar_feed.h"

using namespace grammar_test;

namespace {

// The codes the parser was handed for each occurrence of a word.
std::vector<int> codes_of(const std::string& word) {
    std::vector<int> codes;
    for (size_t i = 0; i < feed_state.tokens.size() && i < feed_state.delivered.size(); ++i)
        if (feed_state.tokens[i].text == word) codes.push_back(feed_state.delivered[i]);
    return codes;
}

constexpr int ID = IDENTIFICATEUR;
constexpr int TN = NOM_DE_TYPE;

void expect_clean(const Result& r) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.syntax_errors, 0);
}

} // namespace

TEST(TypedefGrammarTest, ParameterHidesTypedefInsideTheBodyOnly) {
    expect_clean(parse_file("typedef int T ; int f ( int T ) { T * x ; } T y ;"));
    // Declared, used as the parameter's name, an operand in the body, a type after.
    EXPECT_EQ(codes_of("T"), (std::vector<int>{ID, TN, ID, TN}));
    EXPECT_NE(tree_from_trace(feed_state).find("(T * x)"), std::string::npos);

    // Old-style identifier lists declare no names for the body.
    expect_clean(parse_file("typedef int T ; int g ( a , b ) int a ; long b ; { T t ; t = a ; }"));
    EXPECT_EQ(codes_of("T"), (std::vector<int>{ID, TN}));
    expect_clean(parse_file("typedef int a ; int h ( int x , int a ) { a = x ; } a w ;"));
    EXPECT_EQ(codes_of("a"), (std::vector<int>{ID, TN, ID, TN}));
}

// A parameter's name hides a typedef name also under a parenthesised pointer
// declarator; without the '*' the name in parentheses is the typedef's.
TEST(TypedefGrammarTest, ParameterNamedLikeATypedefUnderAPointerDeclarator) {
    expect_clean(parse_file("typedef int x ; void p ( int ( * x ) ( void ) ) ; void q ( int ( * const x ) [ 3 ] ) ;"
                            " void r ( int ( * x ) ( void ) ) { x ( ) ; } void s ( int ( x ) ) ; x after ;"));
    EXPECT_EQ(codes_of("x"), (std::vector<int>{ID, TN, TN, TN, ID, TN, TN}));
}

TEST(TypedefGrammarTest, BlockDeclarationHidesTypedefUntilTheBlockEnds) {
    expect_clean(parse_file("f ( ) { typedef int T ; { int T ; T = 1 ; } T x ; }"));
    EXPECT_EQ(codes_of("T"), (std::vector<int>{ID, TN, ID, TN}));
    EXPECT_EQ(fen::typedef_is_type_name("T"), 0) << "the block's typedef ends with it";
    EXPECT_EQ(fen::typedef_scopes.depth, 0);
}

TEST(TypedefGrammarTest, OnlyTheDeclaredNamesBecomeTypedefNames) {
    const struct {
        const char* source;
        std::vector<const char*> types;
        std::vector<const char*> not_types;
    } cases[] = {
        {"typedef int A , * B , C [ 3 ] ; A a ; B b ; C c ;", {"A", "B", "C"}, {"a", "b", "c"}},
        {"typedef int F ( int x ) ; F * g ;", {"F"}, {"x", "g"}},
        {"typedef int ( * P ) ( int y , int ( * q ) ( int z ) ) ;", {"P"}, {"y", "q", "z"}},
        {"typedef struct S { int m ; struct { int n ; } in ; } S ; S s ;", {"S"}, {"m", "n", "in", "s"}},
        {"typedef union { int u ; } U ; U v ;", {"U"}, {"u", "v"}},
        {"typedef enum { E1 , E2 } E ; E e ;", {"E"}, {"E1", "E2", "e"}},
        {"static int i ; extern int j ; int k = 1 ;", {}, {"i", "j", "k"}},
        {"typedef int T ; f ( ) { typedef struct Q { int r ; } ; }", {"T"}, {"r"}},
    };
    for (const auto& c : cases) {
        Result r = parse_file(c.source);
        EXPECT_EQ(r.status, 0) << c.source;
        EXPECT_EQ(r.syntax_errors, 0) << c.source;
        for (const char* name : c.types) EXPECT_EQ(fen::typedef_is_type_name(name), 1) << name << " in " << c.source;
        for (const char* name : c.not_types)
            EXPECT_EQ(fen::typedef_is_type_name(name), 0) << name << " in " << c.source;
    }
}

TEST(TypedefGrammarTest, TypedefOfATagInABlockDeclaresTheTag) {
    expect_clean(parse_file("f ( ) { typedef struct Q { int r ; } ; Q q ; }"));
    EXPECT_EQ(codes_of("Q"), (std::vector<int>{ID, TN}));
}

TEST(TypedefGrammarTest, DeclarationStateIsResetAfterAnError) {
    Result r = parse_file("typedef int a , 5 ; int x ; x = 1 ;");
    EXPECT_EQ(r.status, 0);
    EXPECT_GE(r.syntax_errors, 1);
    EXPECT_EQ(fen::typedef_is_type_name("a"), 1);
    EXPECT_EQ(fen::typedef_is_type_name("x"), 0);

    // A file that ends inside a typedef does not leak it into the next file.
    parse_file("typedef int");
    expect_clean(parse_file("int y ;"));
    EXPECT_EQ(fen::typedef_is_type_name("y"), 0);
}

TEST(TypedefGrammarTest, TypedefAloneLeavesTheMarkForTheNextDeclaration) {
    // "typedef ;" at file level keeps the typedef marker pending.
    expect_clean(parse_file("typedef ; int x ;"));
    EXPECT_EQ(fen::typedef_is_type_name("x"), 1);
    expect_clean(parse_file("typedef int ; int x ;"));
    EXPECT_EQ(fen::typedef_is_type_name("x"), 0);
}

TEST(TypedefGrammarTest, TrickyDeclarationsSeeTheRightTypeNames) {
    const struct {
        const char* source;
        const char* word;
        std::vector<int> codes;
        int syntax_errors;
    } cases[] = {
        // Members neither declare nor hide typedef names, even one named
        // like its own type.
        {"typedef int T ; struct s { T T ; T x ; } ; T y ;", "T", {ID, TN, TN, TN, TN}, 0},
        // A variable named like its own type hides it for the rest of the block.
        {"typedef int T ; f ( ) { T T ; T = 1 ; } T z ;", "T", {ID, TN, TN, ID, TN}, 0},
        // A prototype's parameter names stay inside it.
        {"typedef int T ; int g ( int T ) ; T y ;", "T", {ID, TN, TN}, 0},
        // Old-style parameter declarations with a typedef type.
        {"typedef int T ; int f ( a ) T a ; { T b ; }", "T", {ID, TN, TN}, 0},
        // The body sees the parameters of the function declarator applied to
        // the name, not those of the returned function pointer's list.
        {"typedef int T ; int ( * signal ( int T , void ( * h ) ( int ) ) ) ( int ) { T = 1 ; } T q ;",
         "T",
         {ID, TN, ID, TN},
         0},
        // An error in a block's typedef leaves no typedef state behind.
        {"f ( ) { typedef int a , 5 ; int x ; x = 1 ; }", "x", {ID, ID}, 1},
        // A broken function head closes no scope it did not open.
        {"typedef int T ; int f ( int T ) ] ; ", "T", {ID, TN}, 1},
    };
    for (const auto& c : cases) {
        Result r = parse_file(c.source);
        EXPECT_EQ(r.status, 0) << c.source;
        EXPECT_EQ(r.syntax_errors, c.syntax_errors) << c.source;
        EXPECT_EQ(codes_of(c.word), c.codes) << c.source;
        EXPECT_EQ(fen::typedef_scopes.depth, 0) << c.source;
    }
}

TEST(TypedefGrammarTest, ParenthesisedTypeNameIsACastAndAParenthesisedNameIsNot) {
    Result r = parse_file("typedef int T ; f ( ) { x = ( T ) * p ; y = ( a ) * b ; z = ( T ) - 1 ; w = ( a ) - 1 ; }");
    expect_clean(r);
    for (const char* grouping :
         {"(x = (( T ) (* p)))", "(y = ((( (a ))) * b))", "(z = (( T ) (- 1)))", "(w = ((( (a ))) - 1))"})
        EXPECT_NE(r.tree.find(grouping), std::string::npos) << grouping << " in " << r.tree;
}
