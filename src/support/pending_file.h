// Files that a later run reads, written whole under a temporary name beside
// their own and renamed into place: a reader never meets part of one, and a
// run killed half-way leaves the earlier file. Each temporary file is locked
// while its writer has it open, so that a later writer of the same file can
// tell the leftovers of killed runs from the file of a run still writing.
#pragma once

#include <string>

namespace fen {

struct PendingFile {
    int fd = -1;
    std::string temp; // its name until it is complete
};

// Makes the folders of path and a new locked temporary file beside it, after
// removing the temporary files of earlier writers of path that are gone.
// false, with errno set, when it cannot be made.
bool pending_file_open(const char* path, PendingFile& file);
// Renames the complete file into place and closes it; false, with errno set,
// when either fails, and then nothing is left under either name but an
// earlier file under path.
bool pending_file_commit(PendingFile& file, const char* path);
// Closes and removes the temporary file.
void pending_file_abandon(PendingFile& file);
// Removes the temporary files beside path of writers that are gone.
void pending_file_remove_abandoned(const char* path);
// Writes the whole text; false, with errno set, when it cannot.
bool pending_file_write(PendingFile& file, const char* data, std::size_t size);

} // namespace fen
