// #include: the include directory list and the file search. Names from the
// source text are used as written; only configured directories are expanded.
#pragma once

#include <string>

namespace fen {

inline constexpr int PpMaxIncludeDirs = 256;
inline constexpr int PpMaxIncludeDepth = 200;

// -I: after the earlier -I directories, before those of the definitions file.
void pp_insert_include_dir(const char* dir);
// Definitions-file callback: appended after every other directory.
int pp_add_include_dir(const char* dir);
void pp_include_dirs_free();

void pp_set_backslash_paths();
void pp_include_reset_for_tests();

// The path up to and including its last '/'; 0 when it has none.
int pp_dir_part(const char* path, std::string* out);
// Finds the file and pushes it as the current source; 1 when found.
int pp_include_search(const char* name, int quoted);
// 4 opened, 5 not found, 6 syntax error, 2 not compiling.
int pp_do_include();

} // namespace fen
