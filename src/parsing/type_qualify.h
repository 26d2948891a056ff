// Qualifier lists (chains of Qualifier objects through their link, newest
// first) and the types they qualify.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// The newer qualifier becomes the head; nothing on one side gives the other.
Qualifier* qualifier_list_link(Qualifier* older, Qualifier* newer);

// With a type: *out_bits becomes 0 and the list qualifies the type. Without
// one the qualifiers turn into their bits or-ed into `bits`, and are released.
Type* specifier_add_qualifiers(uint32_t* out_bits, Qualifier* list, uint32_t bits, Type* type);

// Moves the qualifiers onto the type: no type gives an implicit int, a
// defining struct, union or enum type is qualified through a relay copy.
Type* type_apply_qualifiers(Qualifier* list, Type* type);

// The slot through which an array, pointer or function level leads to the
// next level; none for other types.
Ref<Type>* type_derived_slot(Type* type);

// Qualifies the innermost base type under arrays, pointers and functions.
Type* type_apply_qualifiers_deep(Qualifier* list, Type* type);

} // namespace fen
