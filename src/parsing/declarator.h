// Declarator holders: while a declarator is parsed, a Variable carries the
// declared name's SymbolVariable (none for an abstract declarator) and the
// chain of derived types whose innermost free slot takes the specifier type
// at the end of the declaration. Holders chain into declarator and parameter
// lists through their variableDef link, the newest first.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// Forgets what the chains of the last unit were.
void declarator_reset();

// With a name also a SymbolVariable at the position, named by the interned name.
Variable* declarator_from_identifier(const char* name, File* file, int32_t line);

// Each makes the holder when none is given and puts the new level into the
// holder's type slot when empty, else into the chain's innermost free slot.
Variable* declarator_add_pointer(Variable* holder, File* file, int32_t line);
// "* qualifiers": the new pointer level carries the qualifiers.
Variable* declarator_add_qualified_pointer(Variable* holder, Qualifier* list, File* file, int32_t line);
Variable* declarator_add_array(Variable* holder, Expression* size, File* file, int32_t line);
// An array level carrying qualifiers, as a parameter's "[const 5]" has.
Variable* declarator_add_qualified_array(Variable* holder, Expression* size, Qualifier* list, File* file, int32_t line);
// The parameters become the function's parameter types in source order and
// its arity; only a function level applied directly to the name keeps the
// parameters' holders.
Variable* declarator_add_function(Variable* holder, Variable* parameters, File* file, int32_t line);

// Puts the base into the innermost free slot; an empty chain gives the base.
Type* declarator_set_base_type(Type* base, Type* chain);

Variable* declarator_apply_qualifiers(Qualifier* list, Variable* holder);
Variable* declarator_apply_qualifiers_deep(Qualifier* list, Variable* holder);

Variable* declarator_list_link(Variable* older, Variable* newer);

Variable* parameter_declarator_set_type(Variable* holder, Type* base);
// The holder of "...": the vararg type and a symbol without a name.
Variable* ellipsis_parameter_new(File* file, int32_t line);

// Releases the parameter holders a function type keeps, also in the
// function types of its parameters; 1 for a function type, else 0.
int32_t type_free_param_decls(Type* type);
int32_t declarator_free_param_decls(Variable* holder);

// Releases a holder that no declaration adopted, with its symbol.
void declarator_release(Variable* holder);
// The declared name's symbol, none for an abstract or broken declarator.
SymbolVariable* declarator_symbol(Variable* holder);
// The holder's outermost level is a function.
bool declarator_is_function(const Variable* holder);
// That function's parameters are a list of types, not of names only.
bool declarator_is_prototype(Variable* holder);

} // namespace fen
