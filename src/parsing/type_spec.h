// The model type of a specifier list: the builtin type its type words name,
// the typedef type of a typedef name, the type of a typeof. Every type made
// here is a new object at the front of the Application's type list.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// Merges two specifier sets (two sets that both hold long make long long).
// With an out slot only the merged bits are stored and the first type given
// is returned; without one the finished, qualified type is built.
Type* type_from_specifiers(uint32_t* out_bits, uint32_t bits1, Type* type1, uint32_t bits2, Type* type2);

// A new use of the typedef name found in the scopes above the global scope,
// placed at the typedef's position; none when no scope declares it.
TypeSymbol* type_from_typedef_name(const char* name);

TypeTypeof* typeof_type_new(Expression* expression, File* file, int32_t line);

} // namespace fen
