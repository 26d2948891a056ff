// No run calls it: only its unit tests do.
// The excluded-components file: directives and names that keep directories,
// files, components and classes out of the results (or take them back in),
// the query that decides for one name, looking a file's directory and its
// parents up, and the listing that records each decision in the same syntax.
#pragma once

#include <cstdint>

namespace fen {

enum ExclKind : uint32_t {
    EXCL_DIRECTORY = 1,
    EXCL_FILE = 2,
    EXCL_COMPONENT = 3,
    EXCL_CLASS = 4,
};

enum ExclMode : uint32_t {
    EXCL_EXCLUDED = 0,
    EXCL_INCLUDED = 1,
};

struct ExclEntry {
    uint32_t mode;
    uint32_t kind;
};

// The file to read (NULL: none in use) and the listing to write (NULL: none).
void exclist_configure_file(const char* path);
void exclist_configure_listing(const char* path);
int exclist_file_in_use();
int exclist_listing_on();

void exclist_read_file();
// 1 excluded, 0 included, the default when nothing decides.
int32_t exclist_is_excluded(int32_t default_result, const char* name, uint32_t kind);
void exclist_open_listing();
void exclist_write_entry(uint32_t kind, int32_t excluded, const char* name);
void exclist_close_listing();
// Frees the dictionary and forgets the query state.
void exclist_free();
// 1 when the dictionary exists.
int exclist_loaded();

ExclEntry* exclist_entry_new(uint32_t mode, uint32_t kind);
void exclist_entry_free(ExclEntry** entry);

} // namespace fen
