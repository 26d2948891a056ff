// Member scopes reached through types and expressions, and the member
// references looked up in them.
#include "parsing/expr_member.h"

#include "parsing/expr_build.h"
#include "parsing/expr_call.h"
#include "parsing/expr_ident.h"
#include "test_expr_fixture.h"

using namespace fen;
using fen::test::ExprTest;

namespace {

// Checks which member scope a type or an expression leads to, and which symbol a member reference
// finds there. The fixture holds one struct, s, whose scope is the expected answer in nearly every
// positive case, and its helpers build expression nodes directly instead of parsing text. Each
// test declares its variables in the unit scope before use() names them.
class ExprMemberTest : public ExprTest {
protected:
    // gtest makes a new fixture object for every test, so s is built anew each time, once the base
    // set-up has run.
    void SetUp() override {
        ExprTest::SetUp();
        s = struct_type({"a", "b"});
    }
    ExpressionSymbol* use(const char* name) { return expr_identifier_new(name, 0, file, 1); }
    Expression* op(Function* f, Expression* a, Expression* b = nullptr, Expression* c = nullptr) {
        return expr_operator_new(f, a, b, c, file, 1);
    }
    // The object goes in twice: as the operator's first operand and as the place where the member
    // is looked up. The member reference becomes the last operand.
    Expression* select(Function* f, Expression* object, const char* member) {
        return op(f, object, expr_member_new(object, member, file, 1));
    }
    TypeFunction* returning(Type* type) {
        TypeFunction* function = add_type(TypeFunction_new());
        TypeFunction_set_type(function, type);
        return function;
    }

    TypeStruct* s = nullptr;
};

TEST_F(ExprMemberTest, ThroughTypes) {
    ScopeStructure* members = s->scopeStructure;
    // This struct gets no members of its own, so the scope can only come through the link to s.
    TypeStruct* relay = add_type(TypeStruct_new());
    TypeTagged_set_defining(relay, s);
    TypeArray* array = add_type(TypeArray_new());
    TypeArray_set_type(array, s);
    SymbolType* name = SymbolType_new();
    TypeSymbol* typedef_use = add_type(TypeSymbol_new());
    // Two steps are needed here: from the typedef to its pointer, then from the pointer to s.
    TypeSymbol_set_ancestor(typedef_use, pointer_to(s));
    TypeSymbol_link_symbol(typedef_use, name);
    TypeTypeof* of = add_type(TypeTypeof_new());
    TypeTypeof_set_expression(of, expr_type_new(array, file, 1));

    // Typeof takes the longest path: its expression, the array type that names, then s. The last
    // three rows have nothing to reach: int, a struct with neither members nor a definition, and
    // null.
    const struct {
        Type* type;
        ScopeStructure* scope;
    } cases[] = {
        {s, members},
        {relay, members},
        {array, members},
        {pointer_to(s), members},
        {typedef_use, members},
        {returning(s), members},
        {of, members},
        {model_builtins.TypeInt, nullptr},
        {add_type(TypeStruct_new()), nullptr},
        {nullptr, nullptr},
    };
    // The kind identifies a failing row; the null row has none to read and prints 0.
    for (const auto& c : cases) EXPECT_EQ(type_member_scope(c.type), c.scope) << (c.type ? c.type->kind : 0);
}

TEST_F(ExprMemberTest, ThroughSymbolsAndOperators) {
    test::build_variable(sema.unit_scope, "v", s);
    test::build_variable(sema.unit_scope, "p", pointer_to(s));
    test::build_variable(sema.unit_scope, "i", model_builtins.TypeInt);
    SymbolFunction* f = test::build_function(model_builtins.scope_global, "f");
    FunctionBuiltout* made = static_cast<FunctionBuiltout*>(f->function);
    // The call row depends on this type: f() reaches the members through what f returns.
    made->typeFunction = returning(s);
    SymbolType* alias = SymbolType_new();
    Symbol_set_name(alias, "T");
    Scope_link_symbolDef(sema.unit_scope, alias);
    TypeSymbol* alias_use = add_type(TypeSymbol_new());
    TypeSymbol_set_ancestor(alias_use, s);
    TypeSymbol_link_symbol(alias_use, alias);

    const ModelBuiltins& m = model_builtins;
    ScopeStructure* members = s->scopeStructure;
    // Several rows differ only in which operand leads to s. The sum accepts the pointer on either
    // side, the sequence takes its last operand, and the ternary takes whichever branch has a
    // scope. "v ? : i" has just two operands, so its condition supplies the value. The cast
    // follows its type operand, not i, while "v * i" yields null although v is a struct.
    const struct {
        const char* what;
        Expression* expression;
        ScopeStructure* scope;
    } cases[] = {
        {"v", use("v"), members},
        {"p + 1", op(m.FunctionAdd, use("p"), expr_constant_new(m.TypeInt, file, 1, "1")), members},
        {"1 + p", op(m.FunctionAdd, expr_constant_new(m.TypeInt, file, 1, "1"), use("p")), members},
        {"*p", op(m.FunctionRef, use("p")), members},
        {"&v", op(m.FunctionAddress, use("v")), members},
        {"p[0]", op(m.FunctionIndex, use("p"), use("i")), members},
        {"f()", expr_call_new(use("f"), nullptr, file, 1), members},
        {"(T)", use("T"), members},
        {"(i, v)", op(m.FunctionSequence, use("i"), use("v")), members},
        {"i ? v : i", op(m.FunctionTernary, use("i"), use("v"), use("i")), members},
        {"v ? : i", op(m.FunctionTernary, use("v"), use("i")), members},
        {"i ? i : v", op(m.FunctionTernary, use("i"), use("i"), use("v")), members},
        {"(struct S) i", op(m.FunctionCast, expr_type_new(s, file, 1), use("i")), members},
        {"v * i", op(m.FunctionMul, use("v"), use("i")), nullptr},
        {"i", use("i"), nullptr},
        {"1", expr_constant_new(m.TypeInt, file, 1, "1"), nullptr},
        {"undeclared", use("nothing"), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(expr_member_scope(c.expression), c.scope) << c.what;
}

TEST_F(ExprMemberTest, ChainsFollowTheMemberTypes) {
    TypeStruct* outer = struct_type({});
    SymbolField* inner = member(outer, "in", s);
    test::build_variable(sema.unit_scope, "o", pointer_to(outer));
    Expression* o_in = select(model_builtins.FunctionPointerSelect, use("o"), "in");
    EXPECT_EQ(static_cast<ExpressionSymbol*>(operands(o_in).back())->symbol, inner);
    // The object is itself a selection, so its scope must come from the type of "in", which is s,
    // and not from outer.
    auto* b = expr_member_new(o_in, "b", file, 1);
    ASSERT_NE(b->symbol, nullptr);
    EXPECT_EQ(b->symbol->definedIn, s->scopeStructure);
    // A failed lookup still returns a reference, only without a symbol.
    EXPECT_EQ(expr_member_new(o_in, "zz", file, 1)->symbol, nullptr);
    test::build_variable(sema.unit_scope, "i", model_builtins.TypeInt);
    EXPECT_EQ(expr_member_new(use("i"), "a", file, 1)->symbol, nullptr);
    EXPECT_EQ(expr_type_member_new(s, "a", file, 1)->symbol->definedIn, s->scopeStructure);
    EXPECT_EQ(expr_type_member_new(nullptr, "a", file, 1)->symbol, nullptr);
}

TEST_F(ExprMemberTest, TypesThatLeadBackToThemselvesEndWithoutAScope) {
    // typeof(x) x: the type of x is reached through x itself.
    TypeTypeof* of = add_type(TypeTypeof_new());
    // x must exist before an expression can name it, so the typeof is completed afterwards, which
    // closes the cycle.
    test::build_variable(sema.unit_scope, "x", of);
    TypeTypeof_set_expression(of, use("x"));
    EXPECT_EQ(type_member_scope(of), nullptr);
    EXPECT_EQ(expr_member_new(use("x"), "a", file, 1)->symbol, nullptr);

    Type* deep = s;
    // s counts as a step too. With a limit of 4, three pointers around s make four types and still
    // reach its scope; the fourth pointer added below makes five and gives null.
    for (int i = 0; i < MEMBER_SCOPE_STEP_LIMIT - 1; ++i) deep = pointer_to(deep);
    EXPECT_EQ(type_member_scope(deep), s->scopeStructure);
    EXPECT_EQ(type_member_scope(pointer_to(deep)), nullptr);
}

} // namespace
