// Calls: a call of a named function (or of a function-like macro) applies
// that Function to the arguments, and the callee's name leaves the model; any
// other callee is the first operand of the call operator.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

ExpressionComplex* expr_call_new(Expression* callee, Expression* arguments, File* file, int32_t line);

} // namespace fen
