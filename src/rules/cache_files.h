// The run's model cache bookkeeping: the cache file the line being analysed
// will be dumped to, the files written (or taken as valid) so far, and the
// reload of all of them into one model before the rules run.
#pragma once

#include <string>
#include <vector>

namespace fen {

// Takes ownership of a malloc'd name (NULL clears); frees the previous one.
void cache_set_current_file(char* name);
const char* cache_current_file();
// Records a copy of the name, in the order of the calls.
void cache_add_written_file(const char* name);
const std::vector<std::string>& cache_written_files();
// Loads every recorded file into one fresh model with its shared Tcl
// constants; with none recorded the model stays empty.
void cache_reload_all();

void cache_files_reset_for_tests();

} // namespace fen
