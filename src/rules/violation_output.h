// The violation outputs the run opens and the violation writer fills: the
// tabular file, the old-format file beside it, or neither (standard output).
#pragma once

#include <cstdio>
#include <string>

namespace fen {

struct ViolationOutput {
    FILE* table;             // file_of_errors, or NULL
    FILE* old_format;        // file_of_errors less its extension, or NULL
    const char* path;        // file_of_errors as given, or NULL
    bool old_format_missing; // asked for, but it could not be opened
};

extern ViolationOutput violation_output;

// Opens file_of_errors (truncated and given the table header, or appended to
// without one) and, when OLD_VIOLATION_FORMAT is set, the old-format file (a
// warning when it cannot be). 0 when the table file cannot be opened (the
// system message is printed).
int violation_output_open(const char* file_of_errors, bool header);
// The old-format file's name: file_of_errors cut at the last '.' of its last
// component; empty when that component has no extension.
std::string violation_output_old_name(const char* file_of_errors);
// The seven header lines of the tabular format, dated now.
void violation_output_write_header(FILE* table);
// Closes whatever is open; a failed write is reported as an error with the
// file's path and the system message.
void violation_output_close();

} // namespace fen
