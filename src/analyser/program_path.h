// The names the analyser takes from paths: the last component of a file
// path, the program name and the platform (the directory that holds the program).
#pragma once

#include <cstddef>
#include <string_view>

namespace fen {

// The text after the last '/' of the path (all of it when there is none).
const char* path_last_component(const char* path);
// Where that text starts in the path.
size_t path_last_component_offset(std::string_view path);

// The last path component up to its first '.'; a new text.
char* path_file_stem(const char* path);
// The component before the last one; "sun4" when the path has fewer than two '/'.
char* platform_name_of_path(const char* path);

} // namespace fen
