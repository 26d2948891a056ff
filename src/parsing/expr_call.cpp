#include "parsing/expr_call.h"

#include "model/model.h"
#include "parsing/expr_build.h"

namespace fen {

namespace {

// The Function a callee names: that of a function symbol, or of a macro that
// takes arguments; none for anything else.
Function* named_function(Expression* callee) {
    if (callee == nullptr || callee->kind != KIND_ExpressionSymbol) return nullptr;
    Symbol* symbol = static_cast<ExpressionSymbol*>(callee)->symbol;
    if (symbol == nullptr || (symbol->kind != KIND_SymbolFunction && symbol->kind != KIND_SymbolMacro)) return nullptr;
    return static_cast<SymbolFunction*>(symbol)->function;
}

// Only the call and its arguments' expressions were made after the callee,
// so the walk from the head of the list is short.
bool unlink_expression(Expression* expression) {
    Ref<Expression>* link = &model_builtins.application->expression;
    while (*link != nullptr && *link != expression) link = &(*link)->next_expression;
    if (*link == nullptr) return false;
    *link = expression->next_expression;
    expression->next_expression = nullptr;
    return true;
}

} // namespace

ExpressionComplex* expr_call_new(Expression* callee, Expression* arguments, File* file, int32_t line) {
    ExpressionComplex* call = expr_operator_list_new(model_builtins.FunctionCall, arguments, file, line);
    if (Function* function = named_function(callee)) {
        ExpressionComplex_set_function(call, function);
        if (unlink_expression(callee)) Expression_delete(callee);
    } else {
        expr_add_operand(call, callee);
    }
    return call;
}

} // namespace fen
