// A function definition as the instrumentation sees it: its function record
// and display name, the function metrics under that name, and at its end the
// copy's closing probes and the record's counts and MC/DC rows.
#pragma once

#include <cstdint>

namespace fen {

struct InstFunc;

// The record of the function being defined, NULL outside one.
extern InstFunc* current_function;
// Display name of the function being defined ("base/name" when file-local).
extern char* current_display_name;

// A NULL name (an error alternative's empty declarator) makes no record.
// declared_local: static or inline among the definition's specifiers.
void inst_definition_begin(const char* name, int32_t start_line, bool declared_local);
// path is the function's PATH count, -1 when undefined.
void inst_definition_end(int32_t end_line, float path, int32_t ends_in_return);
// Per-file set-up: no function is being defined.
void inst_definition_file_init();

} // namespace fen
