/*
 * Remembers the files a run reads and refuses an output path that reaches one of them, even
 * through a link or another spelling. Lists and sources must be added before the check, since it
 * sees just what is registered by then. Paths that cannot be examined are skipped.
 */
#include "analyser/run_inputs.h"

#include <sys/stat.h>

#include <map>
#include <utility>

#include "support/err.h"

namespace fen {

namespace {

// A file is known by its device and inode, whatever name reaches it.
using FileId = std::pair<dev_t, ino_t>;

std::map<FileId, std::string>& inputs() {
    // Allocated once and never destroyed, so it stays usable while static objects are being torn
    // down at exit.
    static auto* known = new std::map<FileId, std::string>;
    return *known;
}

bool id_of(const char* path, FileId& id) {
    struct stat info;
    if (!path || stat(path, &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

void add(const char* path, const std::string& what) {
    FileId id;
    // emplace keeps the first entry, so a file added twice retains its first description.
    if (id_of(path, id)) inputs().emplace(id, what + " " + path);
}

} // namespace

void run_inputs_set_lists(const char* file_of_C, const char* file_of_rules) {
    add(file_of_C, "the file of C files");
    add(file_of_rules, "the file of rules");
}

void run_inputs_add_source(const char* path) {
    add(path, "the source");
}

std::string run_inputs_replaced_by(const char* path) {
    FileId id;
    // An output that does not exist yet has no identity to match, so it counts as replacing
    // nothing.
    if (!id_of(path, id)) return {};
    auto found = inputs().find(id);
    return found == inputs().end() ? std::string() : found->second;
}

bool run_inputs_refuse(const char* path, const char* what) {
    std::string input = run_inputs_replaced_by(path);
    // False lets the caller go on; true means the error has already been reported.
    if (input.empty()) return false;
    err_report_subject(SEV_ERROR, path, std::string(" ") + what + " refused: it would replace " + input);
    return true;
}

void run_inputs_reset_for_tests() {
    inputs().clear();
}

} // namespace fen
