// The option words of the line for the compiler, as one text.
#pragma once

namespace fen {

// The word (in double quotes when it holds a blank), then a blank.
void ccopt_add(const char* word);
// Empty when none was added.
const char* ccopt_text();

} // namespace fen
