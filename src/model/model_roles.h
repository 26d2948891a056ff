// Role getters and iterators with a rule of their own. Every to-many role has
// a foreach form (children before their parent, next link read before the
// callback) and a visit form (parent first, next link read after). Plain list
// roles and the roles composed of other roles (classes.def: through, tree)
// are generated.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// Follow a relay copy to its defining type's members (enumerators).
int32_t TypeStructured_foreach_typeField(void* object, ModelCallback callback, void* client_data);
int32_t TypeStructured_visit_typeField(void* object, ModelCallback callback, void* client_data);
int32_t TypeEnum_foreach_enumValue(void* object, ModelCallback callback, void* client_data);
int32_t TypeEnum_visit_enumValue(void* object, ModelCallback callback, void* client_data);

int32_t TypeFunction_foreach_parameter(void* object, ModelCallback callback, void* client_data);
int32_t TypeFunction_visit_parameter(void* object, ModelCallback callback, void* client_data);

// The symbol's statements of kind declaration (tentative definition) only.
int32_t SymbolObject_foreach_declaration(void* object, ModelCallback callback, void* client_data);
int32_t SymbolObject_visit_declaration(void* object, ModelCallback callback, void* client_data);
int32_t SymbolObject_foreach_tentativeDefinition(void* object, ModelCallback callback, void* client_data);
int32_t SymbolObject_visit_tentativeDefinition(void* object, ModelCallback callback, void* client_data);

// The other statements of the statement's declaration ring, not itself.
int32_t InstructionSymbol_foreach_sameInstruction(void* object, ModelCallback callback, void* client_data);
int32_t InstructionSymbol_visit_sameInstruction(void* object, ModelCallback callback, void* client_data);

int32_t Expression_foreach_subExpression(void* object, ModelCallback callback, void* client_data);
int32_t Expression_visit_subExpression(void* object, ModelCallback callback, void* client_data);
int32_t Instruction_foreach_expression(void* object, ModelCallback callback, void* client_data);
int32_t Instruction_visit_expression(void* object, ModelCallback callback, void* client_data);
int32_t Instruction_foreach_subInstruction(void* object, ModelCallback callback, void* client_data);
int32_t Instruction_visit_subInstruction(void* object, ModelCallback callback, void* client_data);

int32_t Application_foreach_scope(void* object, ModelCallback callback, void* client_data);
int32_t Application_visit_scope(void* object, ModelCallback callback, void* client_data);
int32_t Function_foreach_variable(void* object, ModelCallback callback, void* client_data);
int32_t Function_visit_variable(void* object, ModelCallback callback, void* client_data);

// The first definition statement of the symbol, or none.
InstructionDefinition* SymbolObject_get_definition(SymbolObject* symbol);
// The function whose scopes enclose the definition of the variable's first
// defined symbol, or none.
Function* Variable_get_function(Variable* variable);
Type* TypeSymbol_get_expansion(TypeSymbol* type);

} // namespace fen
