// The run's model cache bookkeeping: the cache file the line being analysed
// will be dumped to and the line it is made for, which line claimed which
// cache file, the files written (or taken as valid) so far with their lines,
// and the reload of all of them into one model before the rules run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cache_line_record.h"

namespace fen {

// Takes ownership of a malloc'd name (NULL clears); frees the previous one.
void cache_set_current_file(char* name);
const char* cache_current_file();
// The words and sources of the line being analysed.
void cache_set_line(CacheLineRecord line);
const CacheLineRecord& cache_line();
// The line's record with a digest of each of its sources and of every other
// file it read, and the places it looked for a file in vain (paths as the
// analysis named them).
CacheLineRecord cache_line_made_from(const std::vector<std::string>& read,
                                     const std::vector<std::string>& looked_for = {});
// What a cache file records of a source: its absolute path, links resolved
// when it exists, so that a file made from another source is told apart.
std::string cache_source_identity(const char* source);
// Claims the cache file for a line with these sources (as written); false,
// after reporting the error with both lines' sources, when an earlier line
// of the run claimed it.
bool cache_claim(const char* path, const std::string& sources);
// Records a copy of the name, in the order of the calls, for the line being
// analysed: the reload takes it only while it is valid for that line.
// Returns where it is kept, for cache_drop_written_file.
std::size_t cache_add_written_file(const char* name);
// A file recorded before it was written, whose writing then failed.
void cache_drop_written_file(std::size_t kept);
std::vector<std::string> cache_written_files();
// Loads every recorded file into one fresh model with its shared Tcl
// constants; with none recorded, or when nothing will read it (load false),
// the model stays empty. false when a file could not be loaded (reported):
// the rules must not see part of a model.
bool cache_reload_all(bool load = true);

void cache_files_reset_for_tests();

} // namespace fen
