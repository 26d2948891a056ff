// Writing one violation, at once, to the outputs the run opened: the old
// format and the tabular file, or standard output when neither is open.
#pragma once

#include <cstdint>

namespace fen {

// Line 0 is the application, -1 the word "none", -2 the word "error";
// records with a negative line reach only the tabular file. A path or
// component of none is written as missing.
void violation_write(const char* path, const char* component, int32_t line, const char* rule, const char* message);

} // namespace fen
