// The component of a violation: the display name of the function that
// encloses the object, found through the scopes, or through the function
// scopes of the object's file for statements, expressions and labels.
#pragma once

#include <cstdint>
#include <string>

#include "model/model_classes.h"

namespace fen {

// False when the object has no component.
bool violation_component(void* object, uint32_t class_code, File* file, int32_t line, std::string* component);
// False for a macro symbol or a symbol without a name.
bool violation_function_display_name(SymbolFunction* symbol, std::string* name);

} // namespace fen
