// The run's model cache bookkeeping: the cache file the line being analysed
// will be dumped to and the sources its model is made from, which line
// claimed which cache file, the files written (or taken as valid) so far,
// and the reload of all of them into one model before the rules run.
#pragma once

#include <string>
#include <vector>

namespace fen {

// Takes ownership of a malloc'd name (NULL clears); frees the previous one.
void cache_set_current_file(char* name);
const char* cache_current_file();
// The sources of the line being analysed, as cache_source_identity gives them.
void cache_set_line_sources(std::vector<std::string> sources);
const std::vector<std::string>& cache_line_sources();
// What a cache file records of a source: its absolute path, links resolved
// when it exists, so that a file made from another source is told apart.
std::string cache_source_identity(const char* source);
// Claims the cache file for a line with these sources (as written); false,
// after reporting the error with both lines' sources, when an earlier line
// of the run claimed it.
bool cache_claim(const char* path, const std::string& sources);
// Records a copy of the name, in the order of the calls.
void cache_add_written_file(const char* name);
const std::vector<std::string>& cache_written_files();
// Loads every recorded file into one fresh model with its shared Tcl
// constants; with none recorded, or when nothing will read it (load false),
// the model stays empty. false when a file could not be loaded (reported):
// the rules must not see part of a model.
bool cache_reload_all(bool load = true);

void cache_files_reset_for_tests();

} // namespace fen
