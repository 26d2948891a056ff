#include "model/cache_files.h"

#include "model/cache_read.h"
#include "model/cache_read_ahead.h"
#include "model/model_create.h"
#include "model/tcl_constants.h"
#include "support/err.h"
#include "support/path.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

namespace fen {

namespace {

struct WrittenFile {
    std::string name;
    CacheLineRecord line; // its words and sources
    bool dropped;
};

struct CacheFiles {
    char* current = nullptr;
    CacheLineRecord line;
    std::map<std::string, std::string> claims; // absolute cache path -> the sources of its line
    std::vector<WrittenFile> written;
    // Every line names its headers again, and the run never changes its
    // working folder: each name is made absolute once.
    std::unordered_map<std::string, std::string> absolute_names;
};

CacheFiles state;

const std::string& absolute_name(const std::string& name) {
    auto [entry, added] = state.absolute_names.try_emplace(name);
    if (added) entry->second = path_absolute(name.c_str());
    return entry->second;
}

} // namespace

void cache_set_current_file(char* name) {
    std::free(state.current);
    state.current = name;
}

const char* cache_current_file() {
    return state.current;
}

void cache_set_line(CacheLineRecord line) {
    state.line = std::move(line);
}

const CacheLineRecord& cache_line() {
    return state.line;
}

CacheLineRecord cache_line_made_from(const std::vector<std::string>& read, const std::vector<std::string>& looked_for) {
    CacheLineRecord made = state.line;
    // What was read and is gone now was there when it was read: its model
    // stands for no content that can be found again.
    const auto read_digest = [](const std::string& path) {
        FileDigest digest = cache_file_digest(path);
        return digest.absent() ? FILE_UNREADABLE : digest;
    };
    for (const std::string& source : made.sources) made.inputs.push_back({source, read_digest(source)});
    for (const std::string& name : read) {
        const std::string& path = absolute_name(name);
        made.inputs.push_back({path, read_digest(path)});
    }
    // Not there then, whatever is there now.
    for (const std::string& name : looked_for) made.inputs.push_back({absolute_name(name), FILE_ABSENT});
    return made;
}

std::string cache_source_identity(const char* source) {
    std::error_code failed;
    std::filesystem::path resolved = std::filesystem::canonical(source, failed);
    return failed ? path_absolute(source) : resolved.string();
}

bool cache_claim(const char* path, const std::string& sources) {
    auto [claim, added] = state.claims.try_emplace(path_absolute(path), sources);
    if (added) return true;
    err_report_subject(SEV_ERROR, path,
                       " would be written by two lines, for " + claim->second + " and for " + sources +
                           "; give one of them its own -o");
    return false;
}

std::size_t cache_add_written_file(const char* name) {
    state.written.push_back({name, state.line, false});
    return state.written.size() - 1;
}

void cache_drop_written_file(std::size_t kept) {
    state.written.at(kept).dropped = true;
}

std::vector<std::string> cache_written_files() {
    std::vector<std::string> names;
    for (const WrittenFile& file : state.written)
        if (!file.dropped) names.push_back(file.name);
    return names;
}

bool cache_reload_all(bool load) {
    // Even with nothing to load the rules get a model and constants of their
    // own: the per-line ones were released after each line.
    model_create_empty();
    rule_init_tcl_constants();
    if (cache_written_files().empty() || !load) return true;
    std::fputs("\n", stdout);
    // A file recorded twice would merge every object with itself.
    std::set<std::string> named;
    std::vector<const WrittenFile*> files;
    std::vector<std::string> paths;
    for (const WrittenFile& file : state.written)
        if (!file.dropped && named.insert(file.name).second) {
            files.push_back(&file);
            paths.push_back(file.name);
        }
    CacheReadAhead ahead(std::move(paths));
    bool whole = true;
    for (const WrittenFile* file : files) {
        std::printf("Loading cache information from %s\n", file->name.c_str());
        std::fflush(stdout);
        std::unique_ptr<CacheFileRead> read = ahead.next();
        whole = cache_load_read(file->name.c_str(), *read, &file->line) == 1 && whole;
        ahead.give_back(std::move(read));
    }
    return whole;
}

void cache_files_reset_for_tests() {
    cache_set_current_file(nullptr);
    state.line = CacheLineRecord{};
    state.claims.clear();
    state.written.clear();
    state.absolute_names.clear();
}

} // namespace fen
