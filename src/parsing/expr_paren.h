// The count of parentheses written around an expression.
#pragma once

#include "model/model_classes.h"

namespace fen {

// One more; an expression whose count cannot be read gets 0; none: nothing.
void expr_paren_count_inc(Expression* expression);

} // namespace fen
