// The incremental-build dependency record of one analyser call and the file
// it is written to: Tcl commands of the namespace incr.
#pragma once

#include <string>

namespace fen {

struct SList;

// Fresh input and output lists (the previous ones are freed).
void incr_init();
void incr_set_command_line(int argc, char** argv);
void incr_set_command_text(const char* text);
// A source of the line; each is listed once, in the order of the calls.
void incr_add_main_input(const char* path);
// Each name is listed once; NULL is ignored.
void incr_add_input(const char* name);
// The inputs recorded so far for this line (headers included); may be NULL.
const SList* incr_inputs();
// A place where a file the line would have read was looked for and not found:
// no input of the dependency file, but what its cache file must still find absent.
void incr_add_looked_for(const char* name);
const SList* incr_looked_for();
void incr_add_output(const char* name);
void incr_set_dep_file(const char* path);
// Writes the file whole under a temporary name and renames it into place: 0,
// or -1 after an error naming the file and the reason, and then the earlier
// file is left.
int incr_write();
// The same without the report: false with errno set.
bool incr_write_file();
// The text of the file as the record stands.
std::string incr_text();
// Writes the text whole to path under a temporary name: false with errno
// set. It touches no record, so that any thread may call it.
bool incr_write_text(const char* path, const std::string& text);
// Where the record is written; may be NULL.
const char* incr_dep_file();
// Removes the file: it would name the inputs of a cache file not written.
void incr_remove();
void incr_reset();

} // namespace fen
