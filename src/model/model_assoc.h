// Associations that are more than a plain field store or a push-front add
// (those are generated from the class list): the operations that set both
// ends, the statement tags, the scope symbol indexes, function parameters
// and the defining type of a relay copy. All return their second argument.
#pragma once

#include "model/model_classes.h"

namespace fen {

ScopeGlobal* Application_link_scopeGlobal(Application* application, ScopeGlobal* scope);

// A label keeps the first statement it was attached to.
Instruction* Label_set_instruction(Label* label, Instruction* statement);
// Pushes the label on the statement's tags when both are given.
Label* Instruction_add_tag(Instruction* statement, Label* label);
// Both do nothing when the label is none or already attached to a statement.
Instruction* Label_link_instruction(Label* label, Instruction* statement);
Label* Instruction_link_tag(Instruction* statement, Label* label);

// Pushes the symbol on the scope's list and, in the global and translation-unit
// scopes, into their index under the symbol's interned name.
Symbol* Scope_add_symbolDef(Scope* scope, Symbol* symbol);
Scope* Symbol_link_definedIn(Symbol* symbol, Scope* scope);
Symbol* Scope_link_symbolDef(Scope* scope, Symbol* symbol);

Function* Scope_link_functionDef(Scope* scope, Function* function);
Scope* Function_link_definedIn(Function* function, Scope* scope);
Variable* Scope_link_variableDef(Scope* scope, Variable* variable);
InstructionSymbol* Scope_link_instructionDef(Scope* scope, InstructionSymbol* statement);
Scope* Scope_link_subScope(Scope* scope, Scope* sub_scope);
Scope* Scope_link_superScope(Scope* sub_scope, Scope* scope);

ScopeFunction* Function_link_scopeFunction(Function* function, ScopeFunction* scope);
SymbolFunction* Function_link_symbol(Function* function, SymbolFunction* symbol);
SymbolVariable* Variable_link_symbol(Variable* variable, SymbolVariable* symbol);
SymbolObject* InstructionSymbol_link_symbol(InstructionSymbol* statement, SymbolObject* symbol);

SymbolTag* TypeTagged_link_tag(TypeTagged* type, SymbolTag* tag);
TypeTagged* SymbolTag_link_typeTagged(SymbolTag* tag, TypeTagged* type);
EnumValue* TypeEnum_link_enumValue(TypeEnum* type, EnumValue* value);
SymbolEnum* EnumValue_link_symbol(EnumValue* value, SymbolEnum* symbol);
TypeField* TypeStructured_link_typeField(TypeStructured* type, TypeField* field);
SymbolField* TypeField_link_symbol(TypeField* field, SymbolField* symbol);
TypeStructured* ScopeStructure_link_typeStructured(ScopeStructure* scope, TypeStructured* type);
SymbolType* TypeSymbol_link_symbol(TypeSymbol* type, SymbolType* symbol);
SymbolLabel* LabelIdent_link_symbol(LabelIdent* label, SymbolLabel* symbol);
InstructionBlock* ScopeBlock_link_instructionBlock(ScopeBlock* scope, InstructionBlock* block);
InstructionFor* ScopeBlock_link_instructionFor(ScopeBlock* scope, InstructionFor* statement);

// One cell of a function type's parameter list.
struct TypeParameter {
    Ref<Type> type;
    Ref<TypeParameter> next;
};

// Inserts at the head of the parameter list.
Type* TypeFunction_add_parameter(TypeFunction* type, Type* parameter);
// Gives the cells of the parameter list back (not the parameter types).
void TypeFunction_clear_parameters(TypeFunction* type);

// Makes type a relay copy of defining: sets its reference flag and stores the
// defining type where a defining type holds its members (enumerators).
TypeTagged* TypeTagged_set_defining(TypeTagged* type, TypeTagged* defining);
// The defining type of a relay copy (one hop at most), the type itself when it
// is defining, none when the copy leads to no defining tagged type.
TypeTagged* TypeTagged_get_defining(TypeTagged* type);

} // namespace fen
