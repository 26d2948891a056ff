// Expressions parsed through the real front end: how C's operators group,
// what calls, members, casts and literals become in the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/parse_source.h"
#include "parsing/test_expr_render.h"
#include "model/model_object.h"

using namespace fen;

namespace {

using Trees = std::vector<std::string>;

// The trees of the expression statements of one function body.
Trees body_trees(const std::string& body, const char* dialect = "c99") {
    // The text is wrapped so that the body stands on lines of its own between the braces. The
    // syntax check is an EXPECT, so a failed parse still returns its trees and the caller's
    // comparison shows what was built. The result holds strings, which stay usable after the model
    // is gone.
    test::ParsedModel parsed = test::parse_c_source(("void t(void)\n{\n" + body + "\n}\n").c_str(), dialect);
    EXPECT_EQ(parsed.syntax_errors, 0) << body << "\n" << parsed.messages;
    return test::rendered_roots(parsed.application());
}

// One expression and its tree in prefix form, the operator first and then its operands. A trailing
// x tells unary from binary: -x is negation and *x is indirection, while ++x and x++ are the two
// sides of increment. ^n counts the parentheses written around an operand, so ((x)) gives x^2, and
// ? stands for a member that was not resolved.
struct GroupingCase {
    const char* expression;
    const char* tree;
};

// None of the names is declared, so members in these trees render as ?; only the grouping is under
// test. For example, a << b < c == d shows three precedence levels at once: the shift is
// innermost, then the comparison, then the equality.
TEST(ExprGrammar, OperatorsGroupAsInC) {
    const GroupingCase cases[] = {
        {"a - b - c", "(- (- a b) c)"},
        {"a * b + c * d", "(+ (* a b) (* c d))"},
        {"a << b < c == d", "(== (< (<< a b) c) d)"},
        {"a & b ^ c | d", "(| (^ (& a b) c) d)"},
        {"a || b && c", "(|| a (&& b c))"},
        {"a = b = c", "(= a (= b c))"},
        {"a = b += c", "(= a (+= b c))"},
        {"a ? b : c ? d : e", "(?: a b (?: c d e))"},
        {"a ? b : c = d", "(= (?: a b c) d)"},
        {"c ? : d", "(?: c d)"},
        {"a, b, c", "(, (, a b) c)"},
        {"a = (b, c)", "(= a (, b c)^1)"},
        {"-x * y", "(* (-x x) y)"},
        {"!x || ~y", "(|| (! x) (~ y))"},
        {"*p++", "(*x (x++ p))"},
        {"++*p", "(++x (*x p))"},
        {"&a[i]", "(&x ([] a i))"},
        {"--x + y--", "(+ (--x x) (x-- y))"},
        {"(int) -x", "((cast) type (-x x))"},
        {"-(int) x", "(-x ((cast) type x))"},
        {"(int) x + 1", "(+ ((cast) type x) 1)"},
        {"(char) (int) x", "((cast) type ((cast) type x))"},
        {"sizeof x + 1", "(+ (sizeof x) 1)"},
        {"sizeof (x)", "(sizeof x^1)"},
        {"sizeof (int)", "(sizeof type)"},
        {"sizeof (int) * 2", "(* (sizeof type) 2)"},
        {"a.b.c", "(. (. a ?) ?)"},
        {"p->q[1].r++", "(x++ (. ([] (-> p ?) 1) ?))"},
        {"f(1, 2)(3)", "(() (f 1 2) 3)"},
        {"(*fp)(x)", "(() (*x fp)^1 x)"},
        {"g()", "(g)"},
        {"((x))", "x^2"},
        {"x .5", "x"},
        {"x . 5", "x"},
    };
    // Each case is parsed as a source of its own, so a name used in one case cannot affect the
    // next. The semicolon added here makes the expression a statement.
    for (const GroupingCase& c : cases)
        EXPECT_EQ(body_trees(std::string(c.expression) + ";"), Trees{c.tree}) << c.expression;
}

// Every binary operator token builds its own operator's class: two rules
// of the grammar never share one.
TEST(ExprGrammar, EachBinaryOperatorTokenBuildsItsClass) {
    // When an operator is added to the grammar, it needs a row here, since the loop checks just
    // the tokens listed.
    const struct {
        const char* token;
        const char* class_name;
    } cases[] = {
        {"+", "FunctionAdd"},         {"-", "FunctionSub"},         {"*", "FunctionMul"},
        {"/", "FunctionDiv"},         {"%", "FunctionMod"},         {"<<", "FunctionLsh"},
        {">>", "FunctionRsh"},        {"<=", "FunctionLe"},         {">=", "FunctionGe"},
        {"<", "FunctionLt"},          {">", "FunctionGt"},          {"==", "FunctionEq"},
        {"!=", "FunctionNe"},         {"&", "FunctionBand"},        {"|", "FunctionBor"},
        {"^", "FunctionBxor"},        {"&&", "FunctionAnd"},        {"||", "FunctionOr"},
        {",", "FunctionSequence"},    {"=", "FunctionAssign"},      {"+=", "FunctionAddAssign"},
        {"-=", "FunctionSubAssign"},  {"*=", "FunctionMulAssign"},  {"/=", "FunctionDivAssign"},
        {"%=", "FunctionModAssign"},  {"<<=", "FunctionLshAssign"}, {">>=", "FunctionRshAssign"},
        {"&=", "FunctionBandAssign"}, {"|=", "FunctionBorAssign"},  {"^=", "FunctionBxorAssign"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        // For & this makes the body "int x, y; x & y;". The declaration has no initializer and so
        // adds no root, which leaves the operator's expression as the only one.
        std::string body = std::string("int x, y;\nx ") + c.token + " y;";
        test::ParsedModel parsed = test::parse_c_source(("void t(void)\n{\n" + body + "\n}\n").c_str(), "c99");
        ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
        std::vector<Expression*> roots = test::root_expressions(parsed.application());
        // These two checks must stop the test on failure: the next line indexes the vector and
        // casts without looking at the kind.
        ASSERT_EQ(roots.size(), 1u);
        ASSERT_EQ(roots[0]->kind, KIND_ExpressionComplex);
        Function* function = static_cast<ExpressionComplex*>(roots[0])->function;
        // The class is looked up from the function object itself, starting from the base
        // CLASS_Function, and its name is compared as text.
        EXPECT_STREQ(class_info[model_object_class(function, CLASS_Function)].name, c.class_name);
    }
}

// These forms are parsed with the gnu dialect. The statement expression yields two roots: y, from
// the statement inside it, comes first, and the assignment then holds {} in place of the block.
TEST(ExprGrammar, GnuFormsBuildTheirOperators) {
    EXPECT_EQ(body_trees("__alignof__(int);", "gnu"), Trees{"(alignof type^1)"});
    EXPECT_EQ(body_trees("__alignof__ x;", "gnu"), Trees{"(alignof x)"});
    EXPECT_EQ(body_trees("x = ({ y; });", "gnu"), (Trees{"y", "(= x {}^1)"}));
}

// The braces become an initializer that is the operand of a cast. A trailing comma adds no
// element, so { 1, } has just the one.
TEST(ExprGrammar, CompoundLiteralsApplyTheCastToTheirElements) {
    EXPECT_EQ(body_trees("x = (struct S){ 1, 2 };"), Trees{"(= x ((cast) type ({} 1 2)))"});
    EXPECT_EQ(body_trees("x = (int[]){ 1, };"), Trees{"(= x ((cast) type ({} 1)))"});
    // An empty literal is the empty initializer under the cast.
    EXPECT_EQ(body_trees("struct S y = {}; x = (struct S){ };", "gnu"), (Trees{"({})", "(= x ((cast) type ({})))"}));
}

// The call must have one argument, not two. Its rendering shows the spelling of the first piece.
TEST(ExprGrammar, AdjacentStringsAreOneConstant) {
    test::ParsedModel parsed = test::parse_c_source("void t(void)\n{\n  s(\"a\"\n    \"b\");\n}\n");
    ASSERT_EQ(test::rendered_roots(parsed.application()), Trees{"(s \"a\")"});
}

TEST(ExprGrammar, ASyntaxErrorInParenthesesLeavesNoOperandAndNoName) {
    // What the parenthesis held is lost up to its ')', and nothing stands
    // for it: the operators around it keep their other operands.
    test::ParsedModel parsed = test::parse_c_source("void t(void)\n{\n  x = (+) * 2;\n}\n");
    // A count of exactly one means that parsing resumes after the ')' without a second error at *
    // 2. The multiplication is then left with 2 as its single operand.
    EXPECT_EQ(parsed.syntax_errors, 1) << parsed.messages;
    EXPECT_EQ(test::rendered_roots(parsed.application()), Trees{"(= x (* 2))"});
}

TEST(ExprGrammar, LiteralsKeepTheirTypesAndSpellings) {
    test::ParsedModel parsed = test::parse_c_source(
        "int n = 'a' + 10L;\nconst char *f = \"file\";\nvoid t(void)\n{\n  s = 'b' + 1.5f + \"str\";\n}\n");
    std::vector<ExpressionConstant*> constants;
    // The application's expression list starts with the newest expression, so inserting at the
    // front restores source order and constants[0] is 'a'.
    for (Expression* e = parsed.application()->expression; e != nullptr; e = e->next_expression)
        if (e->kind == KIND_ExpressionConstant)
            constants.insert(constants.begin(), static_cast<ExpressionConstant*>(e));
    ASSERT_EQ(constants.size(), 6u);
    struct Expected {
        // A null type means that the loop skips the type check. It is used for the strings, whose
        // types are arrays and not builtins.
        Type* type;
        const char* value;
    } expected[] = {
        {model_builtins.TypeInt, "'a'"}, // at file level as in a function body
        {model_builtins.TypeLong, "10L"},   {nullptr, "\"file\""}, {model_builtins.TypeInt, "'b'"},
        {model_builtins.TypeFloat, "1.5f"}, {nullptr, "\"str\""},
    };
    for (size_t i = 0; i < constants.size(); ++i) {
        if (expected[i].type != nullptr) {
            EXPECT_EQ(constants[i]->type, expected[i].type) << i;
        }
        const char* value = ExpressionConstant_get_value(constants[i]);
        EXPECT_STREQ(value, expected[i].value) << i;
    }
    // The last string's type is checked apart from the table, and its kind must be known before
    // the cast to TypeArray.
    ASSERT_EQ(constants[5]->type->kind, KIND_TypeArray);
    EXPECT_EQ(static_cast<TypeArray*>(constants[5]->type)->type, model_builtins.TypeChar);
}

} // namespace
