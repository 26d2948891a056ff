// Operator applications, lists, literals and calls as the expression builders
// put them into the model.
#include "parsing/expr_build.h"

#include "parsing/expr_call.h"
#include "parsing/expr_ident.h"
#include "parsing/macro_symbol.h"
#include "test_expr_fixture.h"

using namespace fen;
using fen::test::ExprTest;
using V = std::vector<void*>;

namespace {

using ExprBuildTest = ExprTest;

// Checks how the builders put operators, lists, literals, type operands and calls into the model.
// A comma list is folded here through expr_list_join, starting from null, and no expressions give
// a null list. The tests compare pointers, so they prove that the same operand objects are linked
// and not equal ones. Two orders matter when reading them: operands() gives source order, while
// expressions() gives the whole model with the newest expression first.
Expression* list_of(std::initializer_list<Expression*> expressions) {
    Expression* list = nullptr;
    for (Expression* expression : expressions) list = expr_list_join(list, expression);
    return list;
}

TEST_F(ExprBuildTest, OperatorKeepsItsOperandsInOrderAndSkipsMissingOnes) {
    auto* a = test::build_constant("1");
    auto* b = test::build_constant("2");
    // The missing middle operand leaves no gap, so the position of an operand depends on which
    // ones before it are present.
    ExpressionComplex* both = expr_operator_new(model_builtins.FunctionSub, a, nullptr, b, file, 12);
    EXPECT_EQ(both->function, model_builtins.FunctionSub);
    EXPECT_EQ(operands(both), (V{a, b}));
    EXPECT_EQ(Origin_get_line(both), 12u);
    EXPECT_EQ(Origin_get_file(both), file);
    EXPECT_EQ(expressions().front(), both);

    ExpressionComplex* none = expr_operator_new(model_builtins.FunctionCall, nullptr, nullptr, nullptr, file, 1);
    EXPECT_TRUE(operands(none).empty());
}

TEST_F(ExprBuildTest, ListsComeOutInSourceOrder) {
    auto* a = test::build_constant("1");
    auto* b = test::build_constant("2");
    auto* c = test::build_constant("3");
    // Null is the empty list on either side, and joining with it returns the other side unchanged.
    EXPECT_EQ(expr_list_join(nullptr, a), a);
    EXPECT_EQ(expr_list_join(a, nullptr), a);
    ExpressionComplex* braces = expr_initializer_list_new(list_of({a, b, c}), file, 4);
    EXPECT_EQ(braces->function, model_builtins.FunctionCompoundInit);
    EXPECT_EQ(operands(braces), (V{a, b, c}));
    // Empty braces still make an expression; it just has no operands.
    EXPECT_TRUE(operands(expr_initializer_list_new(nullptr, file, 5)).empty());
}

TEST_F(ExprBuildTest, AddedOperandGoesFirstAndNeedsBothSides) {
    auto* index = expr_operator_new(model_builtins.FunctionIndex, test::build_constant("2"), nullptr, nullptr, file, 1);
    auto* chain = test::build_constant("0");
    // The operator was built with only its subscript "2". The operand added afterwards goes in
    // front of it, so the order becomes "0", "2".
    EXPECT_EQ(expr_add_operand(index, chain), index);
    EXPECT_EQ(operands(index).front(), chain);
    EXPECT_EQ(expr_add_operand(index, nullptr), index);
    EXPECT_EQ(operands(index).size(), 2u);
    // Without an expression to extend the result is null; the operand is not returned in its
    // place.
    EXPECT_EQ(expr_add_operand(nullptr, chain), nullptr);
}

TEST_F(ExprBuildTest, LiteralsCarryTheirTypesAndTexts) {
    // The type comes from the caller, and the text keeps its spelling, suffix included.
    ExpressionConstant* number = expr_constant_new(model_builtins.TypeLong, file, 3, "10L");
    EXPECT_EQ(number->type, model_builtins.TypeLong);
    EXPECT_STREQ(ExpressionConstant_get_value(number), "10L");
    EXPECT_EQ(ExpressionConstant_get_value(expr_constant_new(model_builtins.TypeInt, file, 3, nullptr)), nullptr);

    ExpressionConstant* string = expr_string_new("\"hi\"", file, 9);
    ASSERT_EQ(string->type->kind, KIND_TypeArray);
    auto* array = static_cast<TypeArray*>(string->type);
    EXPECT_EQ(array->type, model_builtins.TypeChar);
    // The array type records no size, even though the text is known. The text itself is kept with
    // its quotes.
    EXPECT_EQ(array->size, nullptr);
    EXPECT_EQ(application()->type, array);
    EXPECT_STREQ(ExpressionConstant_get_value(string), "\"hi\"");
    EXPECT_NE(expr_string_new(nullptr, file, 9)->type, array) << "each literal has its own array type";
}

TEST_F(ExprBuildTest, TypeOperandAndBraceBlock) {
    ExpressionType* type = expr_type_new(model_builtins.TypeInt, file, 2);
    EXPECT_EQ(type->type, model_builtins.TypeInt);
    InstructionBlock* block = InstructionBlock_new();
    ExpressionInstruction* statement = expr_statement_new(block, file, 2);
    EXPECT_EQ(statement->instruction, block);
    // The block is an instruction, so the list of expressions holds just the two wrappers, with
    // the statement first because it was built last.
    EXPECT_EQ(expressions(), (V{statement, type}));
}

TEST_F(ExprBuildTest, CallOfANamedFunctionReplacesTheCallee) {
    SymbolFunction* f = test::build_function(model_builtins.scope_global, "f");
    ExpressionSymbol* callee = expr_identifier_new("f", 0, file, 1);
    auto* one = test::build_constant("1");
    auto* two = test::build_constant("2");
    // The name denotes a function, so the call refers to that function directly and the callee's
    // expression leaves the model. The callee pointer must not be used after this.
    ExpressionComplex* call = expr_call_new(callee, list_of({one, two}), file, 1);
    EXPECT_EQ(call->function, f->function);
    EXPECT_EQ(operands(call), (V{one, two}));
    EXPECT_EQ(expressions(), (V{call, two, one})) << "no expression stands for the callee";
}

TEST_F(ExprBuildTest, OtherCalleesBecomeTheFirstOperand) {
    // fp is a variable, so its name denotes no function that the call could refer to. Its
    // expression has to stay, placed before the arguments, under the general FunctionCall.
    test::build_variable(sema.unit_scope, "fp", pointer_to(add_type(TypeFunction_new())));
    ExpressionSymbol* pointer = expr_identifier_new("fp", 0, file, 1);
    auto* x = test::build_constant("1");
    ExpressionComplex* call = expr_call_new(pointer, x, file, 1);
    EXPECT_EQ(call->function, model_builtins.FunctionCall);
    EXPECT_EQ(operands(call), (V{pointer, x}));

    ExpressionComplex* bare = expr_call_new(test::build_constant("0"), nullptr, file, 1);
    // The single operand is the callee, because there are no arguments.
    EXPECT_EQ(operands(bare).size(), 1u);
}

TEST_F(ExprBuildTest, MacroCallsUseTheMacroFunctionOnlyWhenItTakesArguments) {
    SymbolMacro* like_function = macro_symbol_new("MAX");
    char* parameters[] = {const_cast<char*>("a"), const_cast<char*>("b")};
    // This gives MAX a function of its own with two parameters. TABLE below gets none, and that
    // difference decides what a call of each refers to.
    FunctionMacro* max = macro_function_new(like_function, parameters, 2);
    macro_symbol_new("TABLE");

    // The call passes no arguments although MAX takes two, and it still refers to the macro's
    // function.
    ExpressionComplex* call = expr_call_new(expr_identifier_new("MAX", 1, file, 1), nullptr, file, 1);
    EXPECT_EQ(call->function, max);
    EXPECT_TRUE(operands(call).empty());

    ExpressionSymbol* table = expr_identifier_new("TABLE", 1, file, 2);
    EXPECT_EQ(expr_call_new(table, nullptr, file, 2)->function, model_builtins.FunctionCall);
    // The three are the call of MAX, whose callee expression is gone, then the name TABLE and the
    // call that keeps it as an operand.
    EXPECT_EQ(expressions().size(), 3u);
}

} // namespace
