// The model cache reader: loads cache files into the current model, merging
// the global functions and variables that several files share, as one
// uncached run over the same lines would have built them. A file is loaded
// only when it is valid whole (cache_check.h).
#pragma once

#include "model/cache_check.h"
#include "model/cache_line_record.h"

namespace fen {

// A file read and checked for its load; this needs no model, so that it can
// be done ahead of the load, on another thread.
struct CacheFileRead {
    int read_errno = 0; // when it could not be read
    CacheCheck check;
    CacheTokens tokens; // of a file valid whole
};

// Into file, whose room is used again.
void cache_read_and_check(const char* path, CacheFileRead& file);
// The load of cache_load, of a file read.
int cache_load_read(const char* path, const CacheFileRead& file, const CacheLineRecord* line);

// 1 when the file was loaded; 0, after reporting the error with the path,
// when it cannot be read, is not valid whole or, with a line given, is not
// valid for that line, and then the model is as it was.
int cache_load(const char* path, const CacheLineRecord* line = nullptr);

} // namespace fen
