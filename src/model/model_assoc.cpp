/*
 * Joins pairs of model objects so that each can reach the other: a link function updates one
 * object, makes the matching entry on its partner, and returns its second argument. Where a pair
 * can be joined from either end, as with a symbol and its scope, one call does both halves, so the
 * opposite function must not be called as well. The rest keeps the parameter list of function
 * types and lets a tagged type refer to the type that defines it.
 */
#include "model/model_assoc.h"

#include "model/model_object.h"
#include "model/scope_lookup.h"
#include "support/mem.h"

namespace fen {

namespace {

// Holds the list cells, not the types they point to. The pool is private to this file, so cells
// taken in TypeFunction_add_parameter go back through TypeFunction_clear_parameters.
FEN_ARENA_POOL(TypeParameter_pool, TypeParameter, 4096);

} // namespace

ScopeGlobal* Application_link_scopeGlobal(Application* application, ScopeGlobal* scope) {
    Application_set_scopeGlobal(application, scope);
    ScopeGlobal_set_application(scope, application);
    return scope;
}

// The first statement wins: a label that already has one keeps it, yet the statement passed in is
// still returned, so the result does not show which one the label holds.
Instruction* Label_set_instruction(Label* label, Instruction* statement) {
    if (!label->instruction) label->instruction = statement;
    return statement;
}

Label* Instruction_add_tag(Instruction* statement, Label* label) {
    if (statement && label) {
        // The old head is saved in the label before the label becomes the new head; the other
        // order would lose the chain. With tags B, A on the statement, adding C gives C, B, A.
        label->next_tag = Instruction_get_tag(statement);
        Instruction_set_tag(statement, label);
    }
    return label;
}

Instruction* Label_link_instruction(Label* label, Instruction* statement) {
    // The label's own instruction field marks it as linked. A second link therefore changes
    // nothing, which matters because a label has one next_tag and can sit on one chain only.
    if (label && !label->instruction) {
        Label_set_instruction(label, statement);
        Instruction_add_tag(statement, label);
    }
    return statement;
}

Label* Instruction_link_tag(Instruction* statement, Label* label) {
    if (label && !label->instruction) {
        // The guard above has to run before either half, since Label_set_instruction fills the
        // field it tests. A null statement leaves both sides untouched.
        Instruction_add_tag(statement, label);
        Label_set_instruction(label, statement);
    }
    return label;
}

Symbol* Scope_add_symbolDef(Scope* scope, Symbol* symbol) {
    // Pushes to the front, so the newest symbol comes first. A symbol must be added once only:
    // adding the current head again would make it its own successor, and a walk of the list would
    // not end.
    symbol->next_symbolDef = scope->symbolDef;
    scope->symbolDef = symbol;
    HashTable* index = scope_symbol_index(scope);
    const char* name = Symbol_get_name_string(symbol);
    // The name has to be set before the symbol is added. A symbol without one, or a scope without
    // an index, gets the list entry alone.
    if (index && name) htab_insert(index, name, symbol);
    return symbol;
}

Scope* Symbol_link_definedIn(Symbol* symbol, Scope* scope) {
    Symbol_set_definedIn(symbol, scope);
    Scope_add_symbolDef(scope, symbol);
    return scope;
}

Symbol* Scope_link_symbolDef(Scope* scope, Symbol* symbol) {
    Symbol_link_definedIn(symbol, scope);
    return symbol;
}

Function* Scope_link_functionDef(Scope* scope, Function* function) {
    Scope_add_functionDef(scope, function);
    Function_set_definedIn(function, scope);
    return function;
}

Scope* Function_link_definedIn(Function* function, Scope* scope) {
    Function_set_definedIn(function, scope);
    Scope_add_functionDef(scope, function);
    return scope;
}

Variable* Scope_link_variableDef(Scope* scope, Variable* variable) {
    Scope_add_variableDef(scope, variable);
    Variable_set_definedIn(variable, scope);
    return variable;
}

InstructionSymbol* Scope_link_instructionDef(Scope* scope, InstructionSymbol* statement) {
    Scope_add_instructionDef(scope, statement);
    InstructionSymbol_set_definedIn(statement, scope);
    return statement;
}

Scope* Scope_link_subScope(Scope* scope, Scope* sub_scope) {
    Scope_add_subScope(scope, sub_scope);
    Scope_set_superScope(sub_scope, scope);
    return sub_scope;
}

Scope* Scope_link_superScope(Scope* sub_scope, Scope* scope) {
    Scope_set_superScope(sub_scope, scope);
    Scope_add_subScope(scope, sub_scope);
    return scope;
}

ScopeFunction* Function_link_scopeFunction(Function* function, ScopeFunction* scope) {
    Function_set_scopeFunction(function, scope);
    ScopeFunction_set_function(scope, function);
    return scope;
}

SymbolFunction* Function_link_symbol(Function* function, SymbolFunction* symbol) {
    Function_add_symbol(function, symbol);
    SymbolFunction_set_function(symbol, function);
    return symbol;
}

SymbolVariable* Variable_link_symbol(Variable* variable, SymbolVariable* symbol) {
    Variable_add_symbol(variable, symbol);
    SymbolVariable_set_variable(symbol, variable);
    return symbol;
}

// The two sides differ in number: a statement has one symbol, while the symbol gathers its
// statements through an add.
SymbolObject* InstructionSymbol_link_symbol(InstructionSymbol* statement, SymbolObject* symbol) {
    InstructionSymbol_set_symbol(statement, symbol);
    SymbolObject_add_instruction(symbol, statement);
    return symbol;
}

SymbolTag* TypeTagged_link_tag(TypeTagged* type, SymbolTag* tag) {
    TypeTagged_set_tag(type, tag);
    SymbolTag_set_typeTagged(tag, type);
    return tag;
}

TypeTagged* SymbolTag_link_typeTagged(SymbolTag* tag, TypeTagged* type) {
    SymbolTag_set_typeTagged(tag, type);
    TypeTagged_set_tag(type, tag);
    return type;
}

EnumValue* TypeEnum_link_enumValue(TypeEnum* type, EnumValue* value) {
    TypeEnum_add_enumValue(type, value);
    EnumValue_set_typeEnum(value, type);
    return value;
}

SymbolEnum* EnumValue_link_symbol(EnumValue* value, SymbolEnum* symbol) {
    EnumValue_set_symbol(value, symbol);
    SymbolEnum_set_enumValue(symbol, value);
    return symbol;
}

TypeField* TypeStructured_link_typeField(TypeStructured* type, TypeField* field) {
    TypeStructured_add_typeField(type, field);
    TypeField_set_typeStructured(field, type);
    return field;
}

SymbolField* TypeField_link_symbol(TypeField* field, SymbolField* symbol) {
    TypeField_set_symbol(field, symbol);
    SymbolField_set_typeField(symbol, field);
    return symbol;
}

TypeStructured* ScopeStructure_link_typeStructured(ScopeStructure* scope, TypeStructured* type) {
    ScopeStructure_set_typeStructured(scope, type);
    TypeStructured_set_scopeStructure(type, scope);
    return type;
}

SymbolType* TypeSymbol_link_symbol(TypeSymbol* type, SymbolType* symbol) {
    TypeSymbol_set_symbol(type, symbol);
    SymbolType_add_typeSymbol(symbol, type);
    return symbol;
}

SymbolLabel* LabelIdent_link_symbol(LabelIdent* label, SymbolLabel* symbol) {
    LabelIdent_set_symbol(label, symbol);
    SymbolLabel_set_labelIdent(symbol, label);
    return symbol;
}

InstructionBlock* ScopeBlock_link_instructionBlock(ScopeBlock* scope, InstructionBlock* block) {
    ScopeBlock_set_instruction(scope, block);
    InstructionBlock_set_scopeBlock(block, scope);
    return block;
}

// Fills the scope through the same setter as ScopeBlock_link_instructionBlock, so a block scope
// belongs to either a block or a for statement.
InstructionFor* ScopeBlock_link_instructionFor(ScopeBlock* scope, InstructionFor* statement) {
    ScopeBlock_set_instruction(scope, statement);
    InstructionFor_set_scopeBlock(statement, scope);
    return statement;
}

// The chain runs through separate cells, so one type can be a parameter of many functions, or
// twice of the same one. Cells go in at the front: adding int, then char, leaves char, int. If the
// pool gives no cell, the list stays as it was.
Type* TypeFunction_add_parameter(TypeFunction* type, Type* parameter) {
    auto* cell = pool_new<TypeParameter>(TypeParameter_pool);
    if (!cell) return parameter;
    cell->type = parameter;
    cell->next = type->parameter;
    type->parameter = cell;
    return parameter;
}

void TypeFunction_clear_parameters(TypeFunction* type) {
    for (TypeParameter* cell = type->parameter; cell;) {
        // The successor is read before the cell is freed, as the cell may not be touched
        // afterwards.
        TypeParameter* next = cell->next;
        pool_free(&TypeParameter_pool, cell);
        cell = next;
    }
    type->parameter = nullptr;
}

// Reuses the head of the type's own member list to store the defining type. Once reference is 1,
// that field must not be walked as enum values or fields; TypeTagged_get_defining is the way to
// read it.
TypeTagged* TypeTagged_set_defining(TypeTagged* type, TypeTagged* defining) {
    type->reference = 1;
    if (type->kind == KIND_TypeEnum)
        static_cast<TypeEnum*>(type)->enumValue = reinterpret_cast<EnumValue*>(defining);
    else
        static_cast<TypeStructured*>(type)->typeField = reinterpret_cast<TypeField*>(defining);
    return defining;
}

TypeTagged* TypeTagged_get_defining(TypeTagged* type) {
    // Without the flag the slot holds real members, so it must not be read as a type; such a type
    // defines itself.
    if (!type->reference) return type;
    bool is_enum = type->kind == KIND_TypeEnum;
    void* slot = is_enum ? static_cast<void*>(static_cast<TypeEnum*>(type)->enumValue)
                         : static_cast<void*>(static_cast<TypeStructured*>(type)->typeField);
    if (!slot) return nullptr;
    // The slot's object must be a defining type of the same family.
    TypeTagged* defining = static_cast<TypeTagged*>(static_cast<Type*>(slot));
    uint32_t wanted = is_enum ? CLASS_TypeEnum : CLASS_TypeStructured;
    // Follows one step only: if A refers to B and B is itself a reference, the result for A is
    // null, not B's target.
    if (!model_class_is_a(Type_class_of(defining), wanted) || defining->reference) return nullptr;
    return defining;
}

} // namespace fen
