#include "parsing/vla.h"

#include <string_view>

#include "model/model.h"

namespace fen {

namespace {

// The compiler folds a builtin's call on constants into a constant.
bool folded_builtin(const Function* function) {
    const SymbolFunction* symbol = function->symbol;
    return symbol != nullptr && Symbol_get_name_string(symbol) != nullptr &&
           std::string_view(Symbol_get_name_string(symbol)).starts_with("__builtin_");
}

} // namespace

// A call or an object makes a bound that is not a constant; sizeof and
// alignof operands count as constants (a bound that reads a variable-length
// array's size is rare enough to be taken as one).
bool expr_constant_bound(const Expression* expression) {
    switch (expression->kind) {
    case KIND_ExpressionConstant:
    case KIND_ExpressionType: return true;
    case KIND_ExpressionSymbol: {
        const Symbol* symbol = static_cast<const ExpressionSymbol*>(expression)->symbol;
        return symbol != nullptr && symbol->kind == KIND_SymbolEnum;
    }
    case KIND_ExpressionComplex: {
        const auto* complex = static_cast<const ExpressionComplex*>(expression);
        const Function* function = complex->function;
        if (function == nullptr || function->kind == KIND_FunctionCall) return false;
        if ((function->kind == KIND_FunctionBuiltout || function->kind == KIND_FunctionMacro) &&
            !folded_builtin(function))
            return false;
        if (function->kind == KIND_FunctionSizeof || function->kind == KIND_FunctionAlignof) return true;
        for (const Expression* operand = complex->operand; operand != nullptr; operand = operand->next_operand) {
            if (!expr_constant_bound(operand)) return false;
        }
        return true;
    }
    default: return false;
    }
}

namespace {

const Type* resolved(const Type* type) {
    while (type != nullptr && type->kind == KIND_TypeSymbol) type = static_cast<const TypeSymbol*>(type)->ancestor;
    return type;
}

// The type an element of an array, or the object a pointer points to, has.
const Type* element_of(const Type* type) {
    type = resolved(type);
    if (type == nullptr) return nullptr;
    if (type->kind == KIND_TypeArray) return static_cast<const TypeArray*>(type)->type;
    if (type->kind == KIND_TypePointer) return static_cast<const TypePointer*>(type)->type;
    return nullptr;
}

const Type* type_of(const Expression* expression) {
    if (expression == nullptr) return nullptr;
    if (expression->kind == KIND_ExpressionSymbol) {
        const Symbol* symbol = static_cast<const ExpressionSymbol*>(expression)->symbol;
        if (symbol == nullptr || symbol->kind != KIND_SymbolVariable) return nullptr;
        const Variable* variable = static_cast<const SymbolVariable*>(symbol)->variable;
        return variable != nullptr ? variable->type : nullptr;
    }
    if (expression->kind != KIND_ExpressionComplex) return nullptr;
    const auto* complex = static_cast<const ExpressionComplex*>(expression);
    const Function* function = complex->function;
    if (function == nullptr || (function->kind != KIND_FunctionIndex && function->kind != KIND_FunctionRef))
        return nullptr;
    return element_of(type_of(complex->operand));
}

} // namespace

bool type_is_vla(const Type* type) {
    type = resolved(type);
    if (type == nullptr || type->kind != KIND_TypeArray) return false;
    const auto* array = static_cast<const TypeArray*>(type);
    return (array->size != nullptr && !expr_constant_bound(array->size)) || type_is_vla(array->type);
}

bool expr_type_is_vla(const Expression* expression) {
    return type_is_vla(type_of(expression));
}

} // namespace fen
