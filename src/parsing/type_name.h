// Type names: the specifier type put into an abstract declarator's chain.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// 1 after an empty abstract declarator, 0 after a non-empty one.
extern int32_t empty_abstract_declarator;

// Takes the holder's chain, releases the holder, and puts the base into the
// chain's innermost free slot (the base itself when there is no chain).
Type* type_name_from_declarator(Type* base, Variable* holder);

} // namespace fen
