// The instrumented file of one source, and the two temporary files of
// condition coverage (function table rows and MC/DC descriptions).
#pragma once

#include <cstdio>

namespace fen {

// The function table rows of the current source; NULL without -cond.
extern FILE* function_table_file;

// The instrumentation script's part in a copy; the layer that hosts Tcl
// installs it. An entry left NULL does nothing.
struct InstgenScript {
    void (*load)(const char* header); // the copy was created
    void (*publish)();                // the copy's functions are all read
    // The copy is closed; the script may write the header unless that would
    // overwrite a file the analysis read.
    void (*finish)(bool may_write_header);
};

void instgen_set_script(InstgenScript script);

// Opens the copy at the path whose #include names the header (both copied)
// and loads the script; a copy or header that would overwrite a file the line
// reads is refused and nothing is written.
void instgen_open(const char* path, const char* header);
// Publishes the function records, closes the copy and runs the script.
// Does nothing when no copy is open, so every exit path of a source may call it.
void instgen_close();

// Opens the temporary files when -cond is given, and hands them to the
// results archive writer.
void instgen_temp_open();
// Closes and removes the temporary files the archive writer did not take.
void instgen_temp_close();

} // namespace fen
