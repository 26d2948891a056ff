// The search for a configuration file that shapes a line's model (macro-name
// list, ignore file, definitions file), which the line's cache file must know.
#pragma once

namespace fen {

// path_find in the working directory, the home directory and dir_text,
// recording in the dependency record every place looked at in vain before
// the file found, so that a file appearing there later makes the line's
// cache file stale. The found file itself is an input of whoever reads it.
char* config_find(const char* explicit_path, const char* variable, const char* name, const char* dir_text);

} // namespace fen
