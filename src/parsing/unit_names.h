// The global names in scope in the file being parsed. The global scope
// holds the functions and objects of every file analysed into the model, but
// in a file only those it declares itself are in scope: a call of a function
// that the file does not declare is that file's implicit declaration of it,
// whatever other files declare.
#pragma once

#include "model/model_classes.h"

namespace fen {

// A file-level declaration of the file names the global symbol.
void unit_names_declare(Symbol* symbol);
// The global symbol of that interned name that the file declares (any kind
// but tags, labels and macros), or none.
Symbol* unit_names_find(const char* interned_name);
// At the start and the end of each file.
void unit_names_reset();

} // namespace fen
