// Declaring names: an init-declarator's holder becomes a typedef, a function
// or a variable in the scope its storage class and position require, with
// the declaration statement that records it where it was written. A name
// already declared is not declared again: the statement refers to the
// symbol found.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// Declares one init-declarator; without a file the statement stands at the
// declared name. A typedef gives a placeholder statement that only
// decl_list_apply_type reads; none for a holder without a symbol.
InstructionSymbol* declaration_declare(uint32_t storage_bits, Variable* holder, Expression* init, File* file,
                                       int32_t line);

// Declares an init-declarator whose initializer is still to be read: the
// name is in scope from the end of its declarator, so its own initializer
// sees it. declaration_initialize then gives the statement the expression.
InstructionSymbol* declaration_declare_initialized(uint32_t storage_bits, Variable* holder, File* file, int32_t line);
void declaration_initialize(InstructionSymbol* statement, Expression* init);

// At the end of a declaration: the specifier type reaches every object the
// declaration made, and its statements (linked through their sequence link,
// the last declarator first) form the sameInstruction ring.
void decl_list_apply_type(Type* base, Instruction* statements);

// Begins a function definition: finds or makes the function, gives it a new
// function scope holding the parameters, and enters that scope. None (after
// a syntax error) when the declarator declares no function.
ScopeFunction* function_definition_begin(uint32_t storage_bits, Type* base, Variable* holder);

// Forgets the declarations a syntax error cut short; placeholders are
// released. Runs at every reset of the declaration state.
void decl_declare_reset();

} // namespace fen
