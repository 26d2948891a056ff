// Members of struct and union bodies: one per member declarator, given its
// base type and joined to the body at the end of its member declaration.
#pragma once

#include "model/model_classes.h"

namespace fen {

// A bit field when a width is given, else a plain member; with a named
// holder the member takes its name, position and type chain, and the holder
// is released.
TypeField* member_declarator_new(Variable* holder, Expression* width);

// The newer member becomes the head of the list; nothing on one side gives
// the other.
TypeField* member_list_link(TypeField* list, TypeField* newer);

// Gives every member of the list the base type (qualified, an implicit int
// when only qualifiers are given) and puts it, with its symbol, in front of
// the struct or union of the current member scope.
void member_list_apply_type(Type* base, TypeField* members, Qualifier* qualifiers);

} // namespace fen
