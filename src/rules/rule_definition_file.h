// The definitions file the rules are told about: the first one any line of
// the run used.
#pragma once

namespace fen {

// Keeps a copy of the first non-NULL name; later names are ignored.
void rule_remember_definition_file(const char* name);
// NULL when no line had one.
const char* rule_definition_file();

void rule_definition_file_reset_for_tests();

} // namespace fen
