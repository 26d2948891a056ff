// The incremental-build dependency record of one analyser call and the file
// it is written to: Tcl commands of the namespace incr.
#pragma once

namespace fen {

struct SList;

// Fresh input and output lists (the previous ones are freed).
void incr_init();
void incr_set_command_line(int argc, char** argv);
void incr_set_command_text(const char* text);
void incr_set_main_input(const char* path);
// Each name is listed once; NULL is ignored.
void incr_add_input(const char* name);
// The inputs recorded so far for this line (headers included); may be NULL.
const SList* incr_inputs();
void incr_add_output(const char* name);
void incr_set_dep_file(const char* path);
// 0 when written whole; -1 after an error naming the file and the reason,
// and a file it created cut short is removed.
int incr_write();
void incr_reset();

} // namespace fen
