// Paths: expansion of "~", "~user", "$NAME" and "$(NAME)", opening with uniform
// messages, the configuration-file search order, making the directories of an
// output path, private temporary names, normalisation and the last component.
// Every "new text" result is malloc'd: release it with free (or str_free).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace fen {

// Messages go to the error reporter at the given severity (0: silent).
// NULL for a NULL path or on failure.
char* path_expand(const char* path, int severity);
// Expands, refuses directories, opens in the mode; NULL after a message on
// failure. For the names of configuration files.
FILE* path_open(const char* path, const char* mode, int severity);
// The same for the file of exactly that name, nothing expanded: a source, a
// header, an output the run makes.
FILE* path_open_file(const char* path, const char* mode, int severity);
// A file the run writes, of exactly that name, through wfile_open: close it
// with wfile_close, which reports a failed write.
FILE* path_create(const char* path, const char* mode, int severity);
// 1 when the path opens for reading (silently), else 0: expanded, and as named.
int path_readable(const char* path);
int path_file_readable(const char* path);
// 1: the path as given names a directory; 2: it opens for reading; 0 otherwise.
int path_kind(const char* path);
// What path_find tries, in its order, before expansion.
std::vector<std::string> path_find_candidates(const char* explicit_path, const char* variable, const char* name,
                                              int in_working_dir, int in_home, const char* dir_text);
// The first readable of: the explicit path; the value of the variable; the name
// in the working directory (switch); "$HOME/name" (switch); "<dir_text expanded>/name".
// The first three are returned as given, the last two as built. Never reports.
char* path_find(const char* explicit_path, const char* variable, const char* name, int in_working_dir, int in_home,
                const char* dir_text);
// Makes the missing directories of an output path; nonzero when the path can
// be written, else 0 with errno telling why.
int path_make_dirs(const char* path);
// Makes the folder and its missing parents; nonzero when it is a folder then,
// else 0 with errno telling why.
int path_make_folder(const char* path);
// A fresh name inside this run's private temporary directory; the file does not
// exist yet. The directory and what is left in it are removed at exit.
char* path_temp_name();
// The same, from a count of its own, so that side files never shift the
// numbers of path_temp_name.
char* path_temp_side_name();
// Removes the directory and every name handed out in it; safe in a signal
// handler, and harmless when called again.
void path_remove_temp_directory();
// Drops "./" components and repeated '/', folds "dir/../".
char* path_normalize(const char* path);
// The path from the root, lexically normal; the path as given, normal, when
// the working folder cannot be had.
std::string path_absolute(const char* path);
// The text after the last '/' of the path (all of it when there is none).
const char* path_last_component(const char* path);
// Where that text starts in the path.
size_t path_last_component_offset(std::string_view path);

} // namespace fen
