// The model cache reader: loads cache files into the current model, merging
// the global functions and variables that several files share. The file is
// never trusted: whatever it holds gives a model or an error, never a crash.
#pragma once

namespace fen {

// 1 when the file opens, begins with "v" and its version is the writer's.
int cache_version_ok(const char* path);

// 1 when the file was read to its end; 0, after reporting the error with
// the path, when it cannot be read.
int cache_load(const char* path);

} // namespace fen
