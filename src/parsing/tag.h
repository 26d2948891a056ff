// Tags of struct, union and enum types: where they are placed and how a
// reference finds the tagged type it names.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// The innermost scope of the scope stack that is not a structure scope: the
// scope that tags and enumerator symbols join.
Scope* tag_scope();

// The first tag of that interned name from the tag scope outward, or none.
SymbolTag* tag_lookup_outward(const char* interned_name);

// A new tag of that interned name at file and line in scope, linked with type.
SymbolTag* tag_new(Scope* scope, const char* interned_name, TypeTagged* type, File* file, int32_t line);

// A new tagged type of the kind (17 union, 19 enum, any other a struct) at
// file and line, at the front of the Application's types.
TypeTagged* tag_type_new(uint32_t kind, File* file, int32_t line);

// The type named by "struct S", "union S" or "enum S" (kind 17, 18 or 19):
// the type of the first tag of that name from the tag scope outward, whatever
// its kind, else a new tag and an incomplete type of the kind in the tag scope.
Type* tag_type_reference(uint32_t kind, const char* name, File* file, int32_t line);

} // namespace fen
