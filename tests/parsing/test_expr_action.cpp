// The expression actions beyond the model: construct texts of member
// selections, the counters of &&, || and ?:, calls counted in function
// bodies, and the struct type a compound literal hands back.
#include "parsing/expr_action.h"

#include <cstring>

#include "metrics/control_counters.h"
#include "instrument/instfunc.h"
#include "metrics/metrics.h"
#include "parsing/decl_state.h"
#include "parsing/parse.h"
#include "test_expr_fixture.h"

using namespace fen;
using fen::test::ExprTest;

namespace {

// Runs the expression actions on hand-made token values and checks what they leave beside the
// model: selection texts, text ranges, counters and the last struct type. The helpers play lexer
// and parser: token fills a value, name and member send it through an identifier action, and
// select joins two values with a selection operator. Counters, function_metrics, in_function_body
// and decl_state are global, so SetUp and TearDown between them reset this state to keep one test
// out of the next.
class ExprActionTest : public ExprTest {
protected:
    void SetUp() override {
        ExprTest::SetUp();
        ctr_reset_all();
        function_metrics = {};
        instfunc_tables_init();
        // Texts and counts depend on this flag, so the tests start as if inside a function body
        // and set it to 0 where they check the other side.
        in_function_body = 1;
    }
    void TearDown() override {
        in_function_body = 0;
        instfunc_tables_free();
        instfunc_reset_all();
        decl_state_reset();
        ExprTest::TearDown();
    }
    // A token value as the lexer gives it, written in the analysed file.
    yystype token(const char* name = nullptr, int32_t begin = 0, int32_t end = 0) {
        // Starting from the empty value gives the fields not set below a defined content.
        yystype value = parse_empty_value;
        // The field is a plain char pointer, while the tests pass string literals, so nothing may
        // write through it.
        value.name = const_cast<char*>(name);
        value.file = file;
        value.line = 3;
        value.from_file_text = 1;
        value.text_begin = begin;
        value.text_end = end;
        return value;
    }
    yystype name(const char* text) {
        yystype value = token(text);
        expr_action_name(&value, 0);
        return value;
    }
    // Member names have their own name space in C, so they go through expr_action_identifier and
    // not through expr_action_name.
    yystype member(const char* text) {
        yystype value = token(text);
        expr_action_identifier(&value);
        return value;
    }
    yystype select(yystype object, const char* separator, yystype field) {
        yystype op = token();
        // Yacc-style parsers preset the result with the first value of the rule before the action
        // runs. The copy imitates that, so a field the action leaves alone keeps the object's
        // value.
        yystype result = object;
        expr_action_select(&result, &object, &op, &field, model_builtins.FunctionSelect, separator);
        return result;
    }
};

TEST_F(ExprActionTest, MemberSelectionsSpellTheirTextInFunctionBodies) {
    yystype first = select(name("s"), ".", member("a"));
    EXPECT_STREQ(first.text, "s.a");
    // This is the length of the object's text, before the separator: 1 for "s" in "s.a", and 3 for
    // "s.a" in "s.a->next".
    EXPECT_EQ(first.text_base_len, 1);
    EXPECT_EQ(first.name, nullptr);
    yystype second = select(first, "->", member("next"));
    EXPECT_STREQ(second.text, "s.a->next");
    EXPECT_EQ(second.text_base_len, 3);

    yystype from_macro = member("b");
    // One part that is not file text is enough: the selection gets no text and passes the 0 on, so
    // selections built on it are marked too.
    from_macro.from_file_text = 0;
    yystype expanded = select(second, ".", from_macro);
    EXPECT_EQ(expanded.text, nullptr);
    EXPECT_EQ(expanded.from_file_text, 0);
    EXPECT_EQ(expanded.text_base_len, 3) << "kept from the object";

    yystype chain = name("s");
    // Each round adds the 8 characters of "->member" to the initial "s", so the final text has 1 +
    // 2000 * 8 = 16001 characters.
    for (int i = 0; i < 2000; ++i) chain = select(chain, "->", member("member"));
    EXPECT_EQ(std::strlen(chain.text), 1 + 2000 * std::strlen("->member")) << "no fixed buffer bounds a text";

    in_function_body = 0;
    EXPECT_EQ(select(name("t"), ".", member("a")).text, nullptr);
}

TEST_F(ExprActionTest, LogicalAndConditionalOperatorsCountInFunctionBodiesOnly) {
    // The operands are new on each call and the callers ignore the result, since the effect under
    // test is in the counters.
    auto combine = [&](int counter, Function* function, int from_file_text) {
        yystype left = name("a"), right = name("b"), op = token();
        op.from_file_text = from_file_text;
        yystype result = left;
        expr_action_logical(&result, &left, &op, &right, function, counter);
        return result;
    };
    // Of these four calls only the first two count. The third has an operator that is not file
    // text and the fourth runs outside a function body, so both counters end at 1.
    combine(CTR_ANDTHEN, model_builtins.FunctionAnd, 1);
    combine(CTR_ORELSE, model_builtins.FunctionOr, 1);
    combine(CTR_ANDTHEN, model_builtins.FunctionAnd, 0);
    in_function_body = 0;
    combine(CTR_ORELSE, model_builtins.FunctionOr, 1);
    EXPECT_EQ(ctr_get(CTR_ANDTHEN), 1);
    EXPECT_EQ(ctr_get(CTR_ORELSE), 1);

    in_function_body = 1;
    // The empty middle value is the GNU form c ?: d. It counts as one conditional operator but has
    // just two operands, the condition and the last one.
    yystype condition = name("c"), op = token(), middle = parse_empty_value, last = name("d");
    yystype result = condition;
    expr_action_ternary(&result, &condition, &op, &middle, &last);
    EXPECT_EQ(ctr_get(CTR_TERNARY), 1);
    EXPECT_EQ(operands(static_cast<Expression*>(result.node)).size(), 2u);
}

TEST_F(ExprActionTest, CallsCountInFunctionBodiesAndEndAtTheirParenthesis) {
    // The parentheses carry different text ranges, so the end of 7 checked below can only come
    // from the closing one.
    yystype arguments = parse_empty_value, open = token(nullptr, 4, 5), close = token(nullptr, 6, 7);
    auto call = [&](const char* callee_name) {
        yystype callee = name(callee_name);
        yystype result = callee;
        expr_action_call(&result, &callee, &arguments, &open, &close);
        return result;
    };
    yystype first = call("f");
    // The result began as a copy of the callee, so the action has to clear the name; otherwise the
    // whole call would still pass for the plain identifier f.
    EXPECT_EQ(first.name, nullptr);
    EXPECT_EQ(first.text, nullptr);
    EXPECT_EQ(first.text_end, 7);
    call("f");
    EXPECT_EQ(function_metrics.CALL, 2);
    EXPECT_EQ(function_metrics.UPRO, 1) << "only the first call of a name without a record";
    in_function_body = 0;
    // g is a name not called before, so it would raise both counts if calls outside a body were
    // counted.
    call("g");
    EXPECT_EQ(function_metrics.CALL, 2);
    EXPECT_EQ(function_metrics.UPRO, 1);
}

TEST_F(ExprActionTest, CompoundLiteralsHandTheEnclosingStructTypeBack) {
    TypeStruct* outer = struct_type({"a"});
    TypeStruct* inner = struct_type({"x"});
    // What the parser does for (TYPE){ ... }: a struct specifier among its
    // specifiers reads its tag name and then makes its type the last one.
    auto literal = [&](Type* type, TypeStruct* specifier) {
        if (specifier != nullptr) {
            // The tag name has to be read while the enclosing struct is still the last one; after
            // the next assignment that struct is no longer there to be found.
            member("T");
            decl_state.last_struct_type = specifier;
        }
        yystype type_name = token(), mid = parse_empty_value, open = token(), list = parse_empty_value;
        type_name.node = type;
        // The begin action fills mid and the end action receives it again, which links the two
        // halves of one literal.
        expr_action_compound_begin(&mid, &type_name);
        EXPECT_EQ(decl_state.last_struct_type, type);
        yystype result = token();
        expr_action_compound_end(&result, &type_name, &open, &mid, &list, &open);
    };
    // Set only once for all three literals, so each one also starts from what the previous one
    // restored.
    decl_state.last_struct_type = outer;
    literal(inner, inner);
    EXPECT_EQ(decl_state.last_struct_type, outer) << "(struct T){...}";
    TypeArray* array = add_type(TypeArray_new());
    TypeArray_set_type(array, inner);
    literal(array, inner);
    EXPECT_EQ(decl_state.last_struct_type, outer) << "(struct T[]){...}";
    TypeSymbol* alias = add_type(TypeSymbol_new());
    TypeSymbol_set_ancestor(alias, inner);
    // A typedef name involves no struct specifier, so the last struct type is still the enclosing
    // one when the begin action runs.
    literal(alias, nullptr);
    EXPECT_EQ(decl_state.last_struct_type, outer) << "(T){...} with a typedef name";
}

} // namespace
