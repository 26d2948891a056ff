// The string literal of the entities text format, which the instrumentation's
// function table and the result files write alike.
#pragma once

#include <cstdio>

namespace fen {

// The text (NULL as empty) in double quotes, each double quote and backslash
// escaped by a backslash.
void entdef_write_string(FILE* stream, const char* text);

} // namespace fen
