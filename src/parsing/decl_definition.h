// The end of a declaration at file level: the specifier type reaches the
// declared objects, the declaration state starts afresh and the condition
// trees of the parts are released.
#pragma once

#include "model/model_classes.h"

struct yystype;

namespace fen {

// The statements of the declaration run from its last declarator to its
// first; either part may be none.
void decl_definition_end(Type* type, void* statements, yystype* first, yystype* second);

// Frees the value's condition trees; no decision probe is pending after it.
void decl_definition_release_conditions(yystype* value);

} // namespace fen
