/*
 * Implements roles that need more than a plain list walk: following a type to its defining one,
 * filtering statements by kind, going round a ring, or picking fields by statement kind. The
 * exported foreach and visit functions are thin wrappers, mostly over shared iterate helpers that
 * take a Form. A nonzero callback result ends the iteration and is returned; 0 means it ran to the
 * end or had nothing to report. Objects arrive as void pointers and are cast without a check, so
 * the caller must pass an object of the class in the function's name.
 */
#include "model/model_roles.h"

#include <cstddef>

#include "model/model_assoc.h"
#include "model/model_list.h"
#include "model/model_traverse.h"

namespace fen {

namespace {

// A typed end marker: model_traverse reads its variable arguments as ModelIterator, and a bare
// nullptr would pass through the ellipsis as void*.
constexpr ModelIterator kEnd = nullptr;

// With Foreach the callback may delete its element; with Visit it may change what follows, but
// must leave the element alive.
enum class Form { Foreach, Visit };

using ListWalker = int32_t (*)(ModelCallback, void*, void*, size_t);

ListWalker walker(Form form) {
    return form == Form::Foreach ? model_list_foreach : model_list_visit;
}

int32_t iterate_members(void* object, ModelCallback callback, void* client_data, Form form) {
    // The fields come from the defining type, not from the object passed, so types with the same
    // defining type report the same fields; a type without one reports none.
    auto* defining = static_cast<TypeStructured*>(TypeTagged_get_defining(static_cast<TypeStructured*>(object)));
    if (!defining) return 0;
    return walker(form)(callback, client_data, defining->typeField, offsetof(TypeField, next_typeField));
}

int32_t iterate_enumerators(void* object, ModelCallback callback, void* client_data, Form form) {
    auto* defining = static_cast<TypeEnum*>(TypeTagged_get_defining(static_cast<TypeEnum*>(object)));
    if (!defining) return 0;
    return walker(form)(callback, client_data, defining->enumValue, offsetof(EnumValue, next_enumValue));
}

int32_t iterate_parameters(void* object, ModelCallback callback, void* client_data, Form form) {
    // The list links cells, but the callback gets each cell's type; the generic walkers pass the
    // element itself and so cannot be used here.
    for (TypeParameter* cell = static_cast<TypeFunction*>(object)->parameter; cell;) {
        TypeParameter* next = cell->next;
        if (int32_t result = callback(cell->type, client_data)) return result;
        // Visit reads the link again: if the callback for A inserts X between A and B, Visit goes
        // on to X and Foreach to B.
        cell = form == Form::Foreach ? next : static_cast<TypeParameter*>(cell->next);
    }
    return 0;
}

// Carries the caller's callback and data through the single client_data pointer. It lives in the
// frame of iterate_statements_of_kind, so it is valid only during that call.
struct KindFilter {
    uint32_t kind;
    ModelCallback callback;
    void* client_data;
};

int32_t call_if_kind(void* object, void* data) {
    auto* filter = static_cast<KindFilter*>(data);
    // A statement of another kind returns 0, which lets the iteration go on, so only the caller's
    // callback can stop it.
    return static_cast<Instruction*>(object)->kind == filter->kind ? filter->callback(object, filter->client_data) : 0;
}

int32_t iterate_statements_of_kind(void* object, uint32_t kind, ModelCallback callback, void* client_data, Form form) {
    KindFilter filter{kind, callback, client_data};
    ModelIterator statements =
        form == Form::Foreach ? SymbolObject_foreach_instruction : SymbolObject_visit_instruction;
    return statements(object, call_if_kind, &filter);
}

int32_t iterate_ring(void* object, ModelCallback callback, void* client_data, Form form) {
    auto* start = static_cast<InstructionSymbol*>(object);
    // Starts behind the given statement and ends on meeting it again: in a ring A, B, C entered at
    // B, it reports C, then A. A statement linked to itself or to nothing reports none.
    for (InstructionSymbol* statement = start->sameInstruction; statement && statement != start;) {
        InstructionSymbol* next = statement->sameInstruction;
        if (int32_t result = callback(statement, client_data)) return result;
        statement = form == Form::Foreach ? next : statement->sameInstruction;
    }
    return 0;
}

int32_t iterate_operands(void* object, ModelCallback callback, void* client_data, Form form) {
    auto* expression = static_cast<Expression*>(object);
    // Tested first because the iterators below work on an ExpressionComplex; an expression of
    // another kind reports no operands.
    if (expression->kind != KIND_ExpressionComplex) return 0;
    ModelIterator operands =
        form == Form::Foreach ? ExpressionComplex_foreach_operand : ExpressionComplex_visit_operand;
    return operands(expression, callback, client_data);
}

// The expressions a statement holds directly, in role order; absent ones are skipped.
int32_t Instruction_iterate_expression(void* object, ModelCallback callback, void* client_data) {
    auto* statement = static_cast<Instruction*>(object);
    // Filled before the first callback, so a callback that replaces a field of the statement does
    // not change what is visited, and no Form is needed. A for loop with only a condition fills
    // held[1] alone and gives one call.
    Expression* held[3] = {};
    switch (statement->kind) {
    case KIND_InstructionExpression: held[0] = static_cast<InstructionExpression*>(statement)->expression; break;
    case KIND_InstructionReturn: held[0] = static_cast<InstructionReturn*>(statement)->expression; break;
    case KIND_InstructionFor: {
        auto* loop = static_cast<InstructionFor*>(statement);
        held[0] = loop->initialization;
        held[1] = loop->condition;
        held[2] = loop->increment;
        break;
    }
    case KIND_InstructionDoWhile: held[0] = static_cast<InstructionDoWhile*>(statement)->condition; break;
    case KIND_InstructionSwitch: held[0] = static_cast<InstructionSwitch*>(statement)->condition; break;
    case KIND_InstructionWhile: held[0] = static_cast<InstructionWhile*>(statement)->condition; break;
    case KIND_InstructionIf: held[0] = static_cast<InstructionIf*>(statement)->condition; break;
    case KIND_InstructionDefinition: held[0] = static_cast<InstructionDefinition*>(statement)->initialization; break;
    default: break;
    }
    for (Expression* expression : held)
        if (expression)
            if (int32_t result = callback(expression, client_data)) return result;
    return 0;
}

// The statements a statement holds directly, in role order.
int32_t Instruction_iterate_subInstruction(void* object, ModelCallback callback, void* client_data, Form form) {
    auto* statement = static_cast<Instruction*>(object);
    Instruction* held[2] = {};
    switch (statement->kind) {
    case KIND_InstructionFor: held[0] = static_cast<InstructionFor*>(statement)->body; break;
    case KIND_InstructionDoWhile: held[0] = static_cast<InstructionDoWhile*>(statement)->body; break;
    case KIND_InstructionSwitch: held[0] = static_cast<InstructionSwitch*>(statement)->body; break;
    case KIND_InstructionWhile: held[0] = static_cast<InstructionWhile*>(statement)->body; break;
    case KIND_InstructionIf:
        // The true branch is reported first; without an else branch held[1] stays null and is
        // skipped.
        held[0] = static_cast<InstructionIf*>(statement)->ifTrue;
        held[1] = static_cast<InstructionIf*>(statement)->ifFalse;
        break;
    case KIND_InstructionBlock:
        // A block holds a sequence instead of fixed fields, so it goes to its own iterators; this
        // is the one kind for which form matters.
        return (form == Form::Foreach ? InstructionBlock_foreach_sequence
                                      : InstructionBlock_visit_sequence)(statement, callback, client_data);
    default: break;
    }
    for (Instruction* sub : held)
        if (sub)
            if (int32_t result = callback(sub, client_data)) return result;
    return 0;
}

} // namespace

int32_t TypeStructured_foreach_typeField(void* o, ModelCallback cb, void* cd) {
    return iterate_members(o, cb, cd, Form::Foreach);
}
int32_t TypeStructured_visit_typeField(void* o, ModelCallback cb, void* cd) {
    return iterate_members(o, cb, cd, Form::Visit);
}
int32_t TypeEnum_foreach_enumValue(void* o, ModelCallback cb, void* cd) {
    return iterate_enumerators(o, cb, cd, Form::Foreach);
}
int32_t TypeEnum_visit_enumValue(void* o, ModelCallback cb, void* cd) {
    return iterate_enumerators(o, cb, cd, Form::Visit);
}
int32_t TypeFunction_foreach_parameter(void* o, ModelCallback cb, void* cd) {
    return iterate_parameters(o, cb, cd, Form::Foreach);
}
int32_t TypeFunction_visit_parameter(void* o, ModelCallback cb, void* cd) {
    return iterate_parameters(o, cb, cd, Form::Visit);
}

int32_t SymbolObject_foreach_declaration(void* o, ModelCallback cb, void* cd) {
    return iterate_statements_of_kind(o, KIND_InstructionDeclaration, cb, cd, Form::Foreach);
}
int32_t SymbolObject_visit_declaration(void* o, ModelCallback cb, void* cd) {
    return iterate_statements_of_kind(o, KIND_InstructionDeclaration, cb, cd, Form::Visit);
}
int32_t SymbolObject_foreach_tentativeDefinition(void* o, ModelCallback cb, void* cd) {
    return iterate_statements_of_kind(o, KIND_InstructionTentativeDefinition, cb, cd, Form::Foreach);
}
int32_t SymbolObject_visit_tentativeDefinition(void* o, ModelCallback cb, void* cd) {
    return iterate_statements_of_kind(o, KIND_InstructionTentativeDefinition, cb, cd, Form::Visit);
}

int32_t InstructionSymbol_foreach_sameInstruction(void* o, ModelCallback cb, void* cd) {
    return iterate_ring(o, cb, cd, Form::Foreach);
}
int32_t InstructionSymbol_visit_sameInstruction(void* o, ModelCallback cb, void* cd) {
    return iterate_ring(o, cb, cd, Form::Visit);
}

int32_t Expression_foreach_subExpression(void* o, ModelCallback cb, void* cd) {
    return iterate_operands(o, cb, cd, Form::Foreach);
}
int32_t Expression_visit_subExpression(void* o, ModelCallback cb, void* cd) {
    return iterate_operands(o, cb, cd, Form::Visit);
}
int32_t Instruction_foreach_expression(void* o, ModelCallback cb, void* cd) {
    return Instruction_iterate_expression(o, cb, cd);
}
int32_t Instruction_visit_expression(void* o, ModelCallback cb, void* cd) {
    return Instruction_iterate_expression(o, cb, cd);
}
int32_t Instruction_foreach_subInstruction(void* o, ModelCallback cb, void* cd) {
    return Instruction_iterate_subInstruction(o, cb, cd, Form::Foreach);
}
int32_t Instruction_visit_subInstruction(void* o, ModelCallback cb, void* cd) {
    return Instruction_iterate_subInstruction(o, cb, cd, Form::Visit);
}

int32_t Application_foreach_scope(void* o, ModelCallback cb, void* cd) {
    ScopeGlobal* global = static_cast<Application*>(o)->scopeGlobal;
    // Without a global scope there is nothing to walk, and the result is 0.
    return global ? Scope_foreach_allScope(global, cb, cd) : 0;
}
int32_t Application_visit_scope(void* o, ModelCallback cb, void* cd) {
    ScopeGlobal* global = static_cast<Application*>(o)->scopeGlobal;
    return global ? Scope_visit_allScope(global, cb, cd) : 0;
}
int32_t Function_foreach_variable(void* o, ModelCallback cb, void* cd) {
    ScopeFunction* scope = static_cast<Function*>(o)->scopeFunction;
    // Chains two steps: the function's scope and those below it, then the variables defined in
    // each. Inner scopes come first, so a nested block's variables precede those of the function's
    // own scope.
    return scope ? model_traverse(scope, cb, cd, Scope_foreach_allScope, Scope_foreach_variableDef, kEnd) : 0;
}
int32_t Function_visit_variable(void* o, ModelCallback cb, void* cd) {
    ScopeFunction* scope = static_cast<Function*>(o)->scopeFunction;
    // The same chain with the outer scope first, so the function's own scope precedes its nested
    // blocks.
    return scope ? model_traverse(scope, cb, cd, Scope_visit_allScope, Scope_visit_variableDef, kEnd) : 0;
}

InstructionDefinition* SymbolObject_get_definition(SymbolObject* symbol) {
    for (InstructionSymbol* statement = symbol->instruction; statement; statement = statement->next_symbolInstruction)
        if (statement->kind == KIND_InstructionDefinition) return static_cast<InstructionDefinition*>(statement);
    return nullptr;
}

Function* Variable_get_function(Variable* variable) {
    for (SymbolObject* symbol = variable->symbol; symbol; symbol = symbol->next_symbol) {
        InstructionDefinition* definition = SymbolObject_get_definition(symbol);
        // A symbol that is only declared or tentatively defined says nothing about the place of
        // definition, so the next symbol is tried.
        if (!definition) continue;
        for (Scope* scope = definition->definedIn; scope; scope = scope->superScope)
            if (scope->kind == KIND_ScopeFunction) return static_cast<ScopeFunction*>(scope)->function;
        // The first symbol with a definition decides: if its scopes lead to no function, as for a
        // variable defined at file level, later symbols are not tried.
        return nullptr;
    }
    return nullptr;
}

Type* TypeSymbol_get_expansion(TypeSymbol* type) {
    return TypeSymbol_get_ancestor(type);
}

} // namespace fen
