// The instrumented file of one source with its interpreter for the
// instrumentation script, and the two temporary files of condition coverage
// (function table rows and MC/DC descriptions).
#pragma once

#include <cstdio>

namespace fen {

// The function table rows of the current source; NULL without -cond.
extern FILE* function_table_file;

// Opens the copy at the path (copied) and loads the script; a copy or header
// that would overwrite a file the line reads is refused and nothing is written.
void instgen_open(const char* path);
// Publishes the function records, closes the copy and runs Instrument.
// Does nothing when no copy is open, so every exit path of a source may call it.
void instgen_close();

// Opens the temporary files when -cond is given, and hands them to the
// results archive writer.
void instgen_temp_open();
// Closes and removes the temporary files the archive writer did not take.
void instgen_temp_close();

} // namespace fen
