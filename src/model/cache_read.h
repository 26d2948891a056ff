// The model cache reader: loads cache files into the current model, merging
// the global functions and variables that several files share, as one
// uncached run over the same lines would have built them. A file is loaded
// only when it is valid whole (cache_check.h).
#pragma once

#include "model/cache_line_record.h"

namespace fen {

// 1 when the file was loaded; 0, after reporting the error with the path,
// when it cannot be read, is not valid whole or, with a line given, is not
// valid for that line, and then the model is as it was. A file found valid
// whole before, whose records still match the checksum they had then
// (checked, not 0), is not checked whole again.
int cache_load(const char* path, const CacheLineRecord* line = nullptr, uint32_t checked = 0);

} // namespace fen
