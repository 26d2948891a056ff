// The names the analyser takes from paths: a file's stem and the platform
// (the directory that holds the program).
#pragma once

namespace fen {

// The last path component up to its first '.'; a new text.
char* path_file_stem(const char* path);
// The component before the last one; "sun4" when the path has fewer than two '/'.
char* platform_name_of_path(const char* path);

} // namespace fen
