// What a model cache file records of the line its model was made for: the
// words that shape the model, the sources and a digest of every file the line
// read. A file is valid for a line only while all of them are the same.
#pragma once

#include <string>
#include <vector>

#include "model/cache_digest.h"

namespace fen {

struct CacheInput {
    std::string path; // absolute
    FileDigest digest;
};

struct CacheLineRecord {
    std::vector<std::string> words;
    std::vector<std::string> sources; // as cache_source_identity gives them
    // The sources first, then every other file read, then the places a file
    // was looked for and not found.
    std::vector<CacheInput> inputs;
};

// Why a file that records `made` is not valid for `line` (its words and
// sources) with the files as they are now, for a message; empty when it is.
// A changed input is named by its path as recorded.
std::string cache_line_stale(const CacheLineRecord& made, const CacheLineRecord& line);

} // namespace fen
