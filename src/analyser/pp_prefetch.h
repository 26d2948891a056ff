// Runs the outside preprocessor for the coming sources of the file of C files
// while the front end reads the current one, in a bounded pool of child
// processes. Only when a command runs changes: a result is taken only for the
// exact command the driver builds for its source, and replayed as if the
// command ran at that moment.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "preprocessor/pp_source.h"

namespace fen {

// How many preprocessor runs may be under way at once: FEN_PREPRO_JOBS, else
// the number of processors this process may use; 1 runs each command when its source comes.
int pp_prefetch_cap();
// Sets the cap (0: read it again) and drops every job; for tests.
void pp_prefetch_reset(int cap);

// The file of C files whose coming lines may be preprocessed ahead. A stream
// that is not a regular file is never read a second time.
void pp_prefetch_follow(const char* path, FILE* stream);
// The number of the line the driver analyses now.
void pp_prefetch_at_line(int line_number);

// The wait status of the command for the current source, whose output goes to
// output_name: the result of the run started ahead for it, or of a run now.
int pp_prefetch_run(const PpCommand& command, const char* output_name);

// The last source of each of the next lines, at most that many, that differ
// from the current one in their sources alone (and so have its options).
std::vector<std::string> pp_prefetch_coming_last_sources(size_t lines);

// Ends every job still under way and removes its files.
void pp_prefetch_drop();
// The same without removing files or freeing memory: safe in signal handlers.
void pp_prefetch_kill_now();

} // namespace fen
