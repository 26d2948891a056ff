// The model cache reader: loads cache files into the current model, merging
// the global functions and variables that several files share, as one
// uncached run over the same lines would have built them. A file is loaded
// only when it is valid whole (cache_check.h).
#pragma once

namespace fen {

// 1 when the file was loaded; 0, after reporting the error with the path,
// when it cannot be read or is not valid whole, and then the model is as it was.
int cache_load(const char* path);

} // namespace fen
