/*
 * Creates the expression nodes and registers each with the application under its file and line.
 * Operand lists are chained through next_operand with the newest element at the head, while adding
 * to an operator node pushes on the front. Working from the last operand to the first therefore
 * leaves the operands in source order.
 */
#include "parsing/expr_build.h"

#include "model/model.h"

namespace fen {

void expr_register(Expression* expression, File* file, int32_t line) {
    Origin_set_place(expression, file, static_cast<uint32_t>(line));
    Application_add_expression(model_builtins.application, expression);
}

Expression* expr_list_join(Expression* list, Expression* expression) {
    if (list == nullptr) return expression;
    if (expression == nullptr) return list;
    // The expression's own link is overwritten, so it must be a single element, not a list.
    // Joining a, b and c in turn gives c, b, a.
    expression->next_operand = list;
    return expression;
}

ExpressionComplex* expr_add_operand(ExpressionComplex* complex, Expression* expression) {
    // A null operand is skipped, so a binary operator can pass null as its third, and an operand
    // lost to a syntax error leaves a node with fewer operands.
    if (complex != nullptr && expression != nullptr) ExpressionComplex_add_operand(complex, expression);
    return complex;
}

namespace {

ExpressionComplex* complex_new(Function* function, File* file, int32_t line) {
    ExpressionComplex* complex = ExpressionComplex_new();
    ExpressionComplex_set_function(complex, function);
    expr_register(complex, file, line);
    return complex;
}

// The list runs newest first, so pushing each element on the front of the
// operands leaves them in source order.
void take_operands(ExpressionComplex* complex, Expression* list) {
    while (list != nullptr) {
        // Read before the link is cleared, or the rest of the list would be lost.
        Expression* older = list->next_operand;
        list->next_operand = nullptr;
        ExpressionComplex_add_operand(complex, list);
        list = older;
    }
}

} // namespace

ExpressionComplex* expr_operator_new(Function* function, Expression* first, Expression* second, Expression* third,
                                     File* file, int32_t line) {
    ExpressionComplex* complex = complex_new(function, file, line);
    // For "a ? b : c" this pushes c, b, a, and the operands read a, b, c.
    expr_add_operand(complex, third);
    expr_add_operand(complex, second);
    expr_add_operand(complex, first);
    return complex;
}

ExpressionComplex* expr_operator_list_new(Function* function, Expression* list, File* file, int32_t line) {
    ExpressionComplex* complex = complex_new(function, file, line);
    take_operands(complex, list);
    return complex;
}

ExpressionComplex* expr_initializer_list_new(Expression* list, File* file, int32_t line) {
    return expr_operator_list_new(model_builtins.FunctionCompoundInit, list, file, line);
}

ExpressionType* expr_type_new(Type* type, File* file, int32_t line) {
    ExpressionType* expression = ExpressionType_new();
    ExpressionType_set_type(expression, type);
    expr_register(expression, file, line);
    return expression;
}

ExpressionConstant* expr_constant_new(Type* type, File* file, int32_t line, const char* text) {
    ExpressionConstant* constant = ExpressionConstant_new();
    ExpressionConstant_set_type(constant, type);
    // Without a text the value stays unset.
    if (text != nullptr) ExpressionConstant_set_value(constant, text);
    expr_register(constant, file, line);
    return constant;
}

ExpressionConstant* expr_string_new(const char* text, File* file, int32_t line) {
    // Each literal gets an array type of its own, with char elements and no size set here; the
    // type is registered with the application as well as the constant.
    TypeArray* type = TypeArray_new();
    Origin_set_place(type, file, static_cast<uint32_t>(line));
    TypeArray_set_type(type, model_builtins.TypeChar);
    Application_add_type(model_builtins.application, type);
    return expr_constant_new(type, file, line, text);
}

ExpressionInstruction* expr_statement_new(InstructionBlock* block, File* file, int32_t line) {
    ExpressionInstruction* expression = ExpressionInstruction_new();
    ExpressionInstruction_set_instruction(expression, block);
    expr_register(expression, file, line);
    return expression;
}

} // namespace fen
