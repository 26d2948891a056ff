// The instrumented file of one source and its header, and the two temporary
// files of condition coverage (function table rows and MC/DC descriptions).
// The copy and its header are written under temporary names beside them and
// put in place together only when both are whole, so that a failed analysis,
// a failed write or a killed run never leaves one cut short or one without
// the other.
#pragma once

#include <cstdio>

namespace fen {

// The function table rows of the current source; NULL without -cond.
extern FILE* function_table_file;

// The instrumentation script's part in a copy; the layer that hosts Tcl
// installs it. An entry left NULL does nothing.
struct InstgenScript {
    // The copy was created; the script writes the header (named header) into
    // the file header_file.
    void (*load)(const char* header, const char* header_file);
    void (*publish)(); // the copy's functions are all read
    // The copy is closed: when run, the script writes the header; false when
    // that failed. The script is let go either way.
    bool (*finish)(bool run);
};

void instgen_set_script(InstgenScript script);

// Opens the copy at the path whose #include names the header (both copied)
// and loads the script; a copy or header that would overwrite a file the line
// reads is refused and nothing is written.
void instgen_open(const char* path, const char* header);
// The source is analysed: publishes the function records, closes the copy,
// runs the script and puts the copy and its header in place when both were
// written whole. Does nothing when no copy is open.
void instgen_close();
// The source's analysis failed: neither the copy nor its header is left.
// Does nothing when no copy is open, so every exit path of a source may call it.
void instgen_abandon();
// Removes the temporary files of a copy under way; safe in a signal handler.
void instgen_remove_temps_now();

// Opens the temporary files when -cond is given, and hands them to the
// results archive writer.
void instgen_temp_open();
// Closes and removes the temporary files the archive writer did not take.
void instgen_temp_close();

} // namespace fen
