// The macros the outside preprocessor announces become symbols of the
// translation unit, function-like ones with a function and parameter scope.
#pragma once

#include "model/model_classes.h"

namespace fen {

SymbolMacro* macro_symbol_new(const char* name);
FunctionMacro* macro_function_new(SymbolMacro* macro, char** names, int count);

} // namespace fen
