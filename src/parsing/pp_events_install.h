// The front end's answers to the preprocessor's events: annotated macros
// become macro symbols, their uses count in the function metrics and the
// condition capture, and messages go under the lexer's file name.
#pragma once

#include "preprocessor/pp_events.h"

namespace fen {

// Sets the front end's slots of the table; the others stay as they are.
void parse_add_pp_events(PpEvents& events);

} // namespace fen
