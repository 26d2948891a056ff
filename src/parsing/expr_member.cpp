/*
 * Finds the struct or union whose members an access can name, by recursing through types, symbols
 * and operators until a structured type is reached. The entry points hand out a budget of steps;
 * scope_through_type and scope_through_expression spend one per visit, while the symbol and
 * operator helpers pass it on unchanged. Results depend on the scopes open at the time of the
 * call, because tags and typedef names may be looked up again there. Ordinary lookups leave their
 * match in sema.found_ordinary, which is read before another lookup can replace it.
 */
#include "parsing/expr_member.h"

#include "model/model.h"
#include "parsing/expr_build.h"
#include "parsing/scope.h"
#include "parsing/tag.h"
#include "support/stack.h"
#include "support/strpool.h"

namespace fen {

namespace {

// Each type or expression visited is one step; steps counts those left.
ScopeStructure* scope_through_type(Type* type, int32_t steps);
ScopeStructure* scope_through_expression(Expression* expression, int32_t steps);

// A type that only mentions a tag may have no scope itself; the type that defines the tag then
// supplies it. Null means that neither has one.
ScopeStructure* own_scope(TypeStructured* type) {
    if (type->scopeStructure != nullptr) return type->scopeStructure;
    TypeTagged* defining = TypeTagged_get_defining(type);
    return defining != nullptr ? static_cast<TypeStructured*>(defining)->scopeStructure : nullptr;
}

// Compares by address, so an equal-looking scope of an earlier source does not count as open.
bool scope_open_here(const Scope* scope) {
    for (StackNode* node = sema.scopes != nullptr ? sema.scopes->top : nullptr; node != nullptr; node = node->next)
        if (node->value == scope) return true;
    return false;
}

// A global declared by an earlier source keeps that source's types: their
// members are those the tag names here, as in a model of this source alone,
// and so are those of a tag that stayed incomplete.
ScopeStructure* structured_scope(TypeStructured* type) {
    ScopeStructure* own = own_scope(type);
    const SymbolTag* tag = type->tag;
    // A type without a tag has no name to look up again, so its own scope is final. A tagged one
    // is final only when it has a scope and the tag's scope is still open.
    if (own != nullptr && (tag == nullptr || scope_open_here(tag->definedIn))) return own;
    const char* name = tag != nullptr ? Symbol_get_name_string(tag) : nullptr;
    SymbolTag* here = name != nullptr && *name != '\0' ? tag_lookup_outward(name) : nullptr;
    TypeTagged* named = here != nullptr ? here->typeTagged : nullptr;
    // A name that leads nowhere, back to the same type, or to a union where a struct is wanted (or
    // the reverse) cannot replace the type; its own scope, possibly null, is the answer.
    if (named == nullptr || named == type || named->kind != type->kind) return own;
    ScopeStructure* scope = own_scope(static_cast<TypeStructured*>(named));
    return scope != nullptr ? scope : own;
}

// What a typedef name stands for here: a global declared by an earlier
// source keeps that source's typedef, whose type is not this source's.
Type* typedef_type_here(TypeSymbol* use) {
    const SymbolType* symbol = use->symbol;
    const char* name = symbol != nullptr ? Symbol_get_name_string(symbol) : nullptr;
    // A missing symbol gives a null name, so the test ends before symbol->definedIn is read.
    if (name == nullptr || *name == '\0' || scope_open_here(symbol->definedIn)) return use->ancestor;
    for (StackNode* node = sema.scopes != nullptr ? sema.scopes->top : nullptr; node != nullptr; node = node->next) {
        if (!scope_lookup(static_cast<Scope*>(node->value), symbol_match_ordinary, name)) continue;
        Symbol* found = sema.found_ordinary;
        // The innermost scope that knows the name decides. If the name is a variable there, say,
        // it hides typedefs further out, so the search stops and the use keeps its own ancestor.
        if (found->kind != KIND_SymbolType || found == symbol) break;
        TypeSymbol* here = static_cast<SymbolType*>(found)->typeSymbol;
        return here != nullptr ? here->ancestor : use->ancestor;
    }
    return use->ancestor;
}

// Arrays, pointers and function types are followed to the type they hold, whether the access was
// by value or through a pointer. For struct S *a[3] the visits are array, pointer and struct, so a
// budget of 64 is down to 61 when the scope is found.
ScopeStructure* scope_through_type(Type* type, int32_t steps) {
    if (type == nullptr || steps <= 0) return nullptr;
    --steps;
    switch (type->kind) {
    case KIND_TypeStruct:
    case KIND_TypeUnion: return structured_scope(static_cast<TypeStructured*>(type));
    case KIND_TypeArray: return scope_through_type(static_cast<TypeArray*>(type)->type, steps);
    case KIND_TypePointer: return scope_through_type(static_cast<TypePointer*>(type)->type, steps);
    case KIND_TypeSymbol: return scope_through_type(typedef_type_here(static_cast<TypeSymbol*>(type)), steps);
    case KIND_TypeFunction: return scope_through_type(static_cast<TypeFunction*>(type)->type, steps);
    case KIND_TypeTypeof: return scope_through_expression(static_cast<TypeTypeof*>(type)->expression, steps);
    default: return nullptr;
    }
}

ScopeStructure* scope_through_symbol(Symbol* symbol, int32_t steps) {
    if (symbol == nullptr) return nullptr;
    switch (symbol->kind) {
    case KIND_SymbolFunction:
    case KIND_SymbolMacro: {
        // Macro symbols are read as function symbols too, so a function-like macro leads to the
        // type of its Function.
        Function* function = static_cast<SymbolFunction*>(symbol)->function;
        return function != nullptr ? scope_through_type(function->typeFunction, steps) : nullptr;
    }
    case KIND_SymbolVariable: {
        Variable* variable = static_cast<SymbolVariable*>(symbol)->variable;
        return variable != nullptr ? scope_through_type(variable->type, steps) : nullptr;
    }
    case KIND_SymbolType: {
        // Goes straight to the ancestor; the name is not looked up again as it is for a TypeSymbol
        // met inside a type.
        TypeSymbol* use = static_cast<SymbolType*>(symbol)->typeSymbol;
        return use != nullptr ? scope_through_type(use->ancestor, steps) : nullptr;
    }
    case KIND_SymbolField: {
        TypeField* field = static_cast<SymbolField*>(symbol)->typeField;
        return field != nullptr ? scope_through_type(field->type, steps) : nullptr;
    }
    default: return nullptr;
    }
}

// The index counts from 0, and a list that is too short gives null, which scope_through_ternary
// uses to tell two operands from three.
Expression* operand_at(ExpressionComplex* expression, int index) {
    Expression* operand = expression->operand;
    for (; operand != nullptr && index > 0; --index) operand = operand->next_operand;
    return operand;
}

Expression* last_operand(ExpressionComplex* expression) {
    Expression* operand = expression->operand;
    while (operand != nullptr && operand->next_operand != nullptr) operand = operand->next_operand;
    return operand;
}

// The value of a conditional is its middle operand, or the condition itself
// when the middle one is left out; the last operand is the other branch.
ScopeStructure* scope_through_ternary(ExpressionComplex* expression, int32_t steps) {
    // For c ? p : q operand 2 exists, so p is tried and then q. For p ?: q it does not, so p is
    // tried and then q, the last operand. The second try matters when the first branch is a
    // literal such as 0, which has no scope.
    const bool has_middle = operand_at(expression, 2) != nullptr;
    ScopeStructure* scope = scope_through_expression(operand_at(expression, has_middle ? 1 : 0), steps);
    return scope != nullptr ? scope : scope_through_expression(last_operand(expression), steps);
}

ScopeStructure* scope_through_complex(ExpressionComplex* expression, int32_t steps) {
    Function* function = expression->function;
    if (function == nullptr) return nullptr;
    switch (function->kind) {
    // The pointer may stand on either side: in 1 + p the literal gives no scope, so p is tried
    // next.
    case KIND_FunctionAdd:
    case KIND_FunctionSub: {
        ScopeStructure* scope = scope_through_expression(operand_at(expression, 0), steps);
        return scope != nullptr ? scope : scope_through_expression(operand_at(expression, 1), steps);
    }
    // These take their scope from the first operand alone. Address and dereference need no
    // adjustment of the pointer level, since scope_through_type passes through pointers anyway.
    case KIND_FunctionAssign:
    case KIND_FunctionAddAssign:
    case KIND_FunctionSubAssign:
    case KIND_FunctionPostInc:
    case KIND_FunctionPreInc:
    case KIND_FunctionPostDec:
    case KIND_FunctionPreDec:
    case KIND_FunctionCast:
    case KIND_FunctionAddress:
    case KIND_FunctionRef:
    case KIND_FunctionIndex:
    case KIND_FunctionCall: return scope_through_expression(operand_at(expression, 0), steps);
    // Operand 0 is the object and operand 1 the member, whose field type is the type of the whole
    // access.
    case KIND_FunctionSelect:
    case KIND_FunctionPointerSelect: return scope_through_expression(operand_at(expression, 1), steps);
    case KIND_FunctionSequence: return scope_through_expression(last_operand(expression), steps);
    case KIND_FunctionTernary: return scope_through_ternary(expression, steps);
    // A call of a named function has that Function as its operator and only arguments as operands,
    // so the scope comes from the function's type.
    case KIND_FunctionBuiltout: return scope_through_type(function->typeFunction, steps);
    default: return nullptr;
    }
}

ScopeStructure* scope_through_expression(Expression* expression, int32_t steps) {
    if (expression == nullptr || steps <= 0) return nullptr;
    --steps;
    switch (expression->kind) {
    case KIND_ExpressionComplex: return scope_through_complex(static_cast<ExpressionComplex*>(expression), steps);
    case KIND_ExpressionType: return scope_through_type(static_cast<ExpressionType*>(expression)->type, steps);
    case KIND_ExpressionSymbol: return scope_through_symbol(static_cast<ExpressionSymbol*>(expression)->symbol, steps);
    default: return nullptr;
    }
}

// The reference is made and registered even when the scope or the member is missing, so callers
// get an expression in either case.
ExpressionSymbol* member_reference(ScopeStructure* scope, const char* name, File* file, int32_t line) {
    ExpressionSymbol* reference = ExpressionSymbol_new();
    if (scope != nullptr && name != nullptr &&
        scope_lookup(scope, symbol_match_ordinary, strpool_intern(nullptr, name)))
        ExpressionSymbol_set_symbol(reference, sema.found_ordinary);
    expr_register(reference, file, line);
    return reference;
}

} // namespace

ScopeStructure* type_member_scope(Type* type) {
    return scope_through_type(type, MEMBER_SCOPE_STEP_LIMIT);
}

ScopeStructure* expr_member_scope(Expression* expression) {
    return scope_through_expression(expression, MEMBER_SCOPE_STEP_LIMIT);
}

// Starts at the operator itself, so the expression costs no step here, whereas expr_member_scope
// spends one on it.
ScopeStructure* expr_complex_member_scope(ExpressionComplex* expression) {
    return expression != nullptr ? scope_through_complex(expression, MEMBER_SCOPE_STEP_LIMIT) : nullptr;
}

ExpressionSymbol* expr_member_new(Expression* object, const char* name, File* file, int32_t line) {
    return member_reference(expr_member_scope(object), name, file, line);
}

ExpressionSymbol* expr_type_member_new(Type* type, const char* name, File* file, int32_t line) {
    return member_reference(type_member_scope(type), name, file, line);
}

} // namespace fen
