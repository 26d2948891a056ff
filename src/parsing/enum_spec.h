// Enumeration types and their tags.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// A new enumeration type at file and line, tagged when named and the name is
// not taken yet, holding the parsed enumerators (newest first) in source order.
TypeEnum* enum_type_new(const char* name, EnumValue* enumerators, File* file, int32_t line);

// The tag of that name from the tag scope outward, leaving the type untagged;
// else a new tag in the tag scope linked with the type.
SymbolTag* enum_tag_bind(const char* name, TypeEnum* type, File* file, int32_t line);

} // namespace fen
