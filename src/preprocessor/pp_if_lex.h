// The tokens of #if expressions: operators, numbers, character constants,
// defined, sizeof, _argt$ and predicate tests.
#pragma once

#include <cstdint>

namespace fen {

// The value of the last value token.
extern int32_t pp_if_value;

// The next token's operator code (PpIfOp); for PPOP_VALUE the value is in pp_if_value.
int pp_if_lex(int skip);
// After the opening quote.
int32_t pp_if_char_value();
int32_t pp_if_number_value(int first_digit);
// After '#': PPOP_VALUE (1 when the predicate holds, else 0), or PPOP_ERROR.
int pp_if_predicate();

} // namespace fen
