// The expression objects of the model: operator applications, literals, type
// operands, initializer lists and brace blocks used as expressions. Every
// expression made here is placed at the given file and line and pushed on the
// front of the Application's expression list, which owns it from then on.
//
// An expression list is a chain through the expressions' operand link, the
// newest first; the builders that take one put its elements in source order.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// The list with the expression as its new head; a missing side gives the other.
Expression* expr_list_join(Expression* list, Expression* expression);
// Pushes the expression on the front of the operands when both are given.
ExpressionComplex* expr_add_operand(ExpressionComplex* complex, Expression* expression);

// Operands in the order given; missing ones are left out.
ExpressionComplex* expr_operator_new(Function* function, Expression* first, Expression* second, Expression* third,
                                     File* file, int32_t line);
ExpressionComplex* expr_operator_list_new(Function* function, Expression* list, File* file, int32_t line);
ExpressionComplex* expr_initializer_list_new(Expression* list, File* file, int32_t line);

ExpressionType* expr_type_new(Type* type, File* file, int32_t line);
// A numeric or character literal; its value is the text, none without one.
ExpressionConstant* expr_constant_new(Type* type, File* file, int32_t line, const char* text);
// A string literal: an array of char without size, its text as value when it has one.
ExpressionConstant* expr_string_new(const char* text, File* file, int32_t line);
ExpressionInstruction* expr_statement_new(InstructionBlock* block, File* file, int32_t line);

// Places the expression and pushes it on the Application's expression list.
void expr_register(Expression* expression, File* file, int32_t line);

} // namespace fen
