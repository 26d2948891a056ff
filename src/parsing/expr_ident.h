// References to named things: the symbol an identifier denotes, found through
// the open scopes, the macros of the translation unit and the global scope;
// a name nothing declares is declared there and then.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// The reference to the symbol of the name. A macro name is looked up among
// the unit's macros first. "__func__" inside a function body names one array
// of const char in the body's outermost block; any other undeclared name
// becomes a function declared in the global scope.
ExpressionSymbol* expr_identifier_new(const char* name, int32_t macro_flag, File* file, int32_t line);

} // namespace fen
