// Expressions of a parsed model written as prefix trees, so a test states the
// grouping it expects in one line: "(= a (- (- b c) d))". Operators show their
// C spelling, calls of named functions the function's name, references their
// symbol's name ("?" without a symbol), constants their text, type operands
// "type" and brace blocks "{}"; a trailing "^N" marks N parentheses.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/model.h"

namespace fen::test {

inline std::string function_spelling(Function* function) {
    for (const BuiltinOperator& op : model_operators)
        if (model_builtins.*op.slot == function) return op.text;
    if (function != nullptr && function->symbol != nullptr) return Symbol_get_name_string(function->symbol);
    return "?";
}

inline std::string render(Expression* expression) {
    if (expression == nullptr) return "null";
    std::string text;
    switch (expression->kind) {
    case KIND_ExpressionComplex: {
        auto* complex = static_cast<ExpressionComplex*>(expression);
        text = "(" + function_spelling(complex->function);
        for (Expression* operand = complex->operand; operand != nullptr; operand = operand->next_operand)
            text += " " + render(operand);
        text += ")";
        break;
    }
    case KIND_ExpressionSymbol: {
        Symbol* symbol = static_cast<ExpressionSymbol*>(expression)->symbol;
        text = symbol != nullptr ? Symbol_get_name_string(symbol) : "?";
        break;
    }
    case KIND_ExpressionConstant: {
        const char* value = ExpressionConstant_get_value(static_cast<ExpressionConstant*>(expression));
        text = value != nullptr ? value : "const";
        break;
    }
    case KIND_ExpressionType: text = "type"; break;
    default: text = "{}"; break;
    }
    if (int parens = Expression_get_parenCount(expression); parens > 0) text += "^" + std::to_string(parens);
    return text;
}

// The expressions that are no other expression's operand, in source order.
inline std::vector<Expression*> root_expressions(Application* application) {
    std::set<Expression*> operands;
    for (Expression* e = application->expression; e != nullptr; e = e->next_expression)
        if (e->kind == KIND_ExpressionComplex)
            for (Expression* o = static_cast<ExpressionComplex*>(e)->operand; o != nullptr; o = o->next_operand)
                operands.insert(o);
    std::vector<Expression*> roots;
    for (Expression* e = application->expression; e != nullptr; e = e->next_expression)
        if (!operands.count(e)) roots.push_back(e);
    std::reverse(roots.begin(), roots.end());
    return roots;
}

inline std::vector<std::string> rendered_roots(Application* application) {
    std::vector<std::string> texts;
    for (Expression* root : root_expressions(application)) texts.push_back(render(root));
    return texts;
}

} // namespace fen::test
