// The model cache writer: the current model as a text file of a string
// table, one record per object and one link record per object with
// associations, objects numbered by their order in the file.
#pragma once

#include <string>

namespace fen {

// 1 when the file was written; 0 when it could not be opened or written,
// after reporting the error with the path and removing what was written.
int cache_write_file(const char* path);

// The text as one element of a Tcl list on one line: a text holding a
// newline is quoted with backslashes, never braced.
std::string cache_quote_text(const char* text);

} // namespace fen
