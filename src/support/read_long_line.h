// Reading lines of any length from a stream.
#pragma once

#include <cstdio>

namespace fen {

// The next line (with its newline when it had one) in the caller's buffer of
// n bytes when it fits, else in a growing buffer of this module that the next
// call overwrites; NULL at end of file. n = 0 releases the growing buffer.
char* read_long_line(char* buffer, int n, FILE* stream);
// The line last read held a NUL byte: its text stops short at the first one.
bool read_long_line_held_nul();

} // namespace fen
