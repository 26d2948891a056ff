// The run driver's usage text.
#pragma once

namespace fen {

// The last component of path with its last extension cut off in place (a
// leading '.' is kept): the name the usage line shows.
char* program_base_name(char* path);
// Writes the usage text for program to standard error.
void usage_print(const char* program);

} // namespace fen
