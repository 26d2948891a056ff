#include "model/cache_files.h"

#include "model/cache_read.h"
#include "model/model_create.h"
#include "model/rule_constants.h"
#include "support/err.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace fen {

namespace {

struct CacheFiles {
    char* current = nullptr;
    std::vector<std::string> line_sources;
    std::map<std::string, std::string> claims; // absolute cache path -> the sources of its line
    std::vector<std::string> written;
};

CacheFiles state;

std::string absolute_path(const char* path)
{
    std::error_code failed;
    std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return (failed ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

} // namespace

void cache_set_current_file(char* name)
{
    std::free(state.current);
    state.current = name;
}

const char* cache_current_file() { return state.current; }

void cache_set_line_sources(std::vector<std::string> sources) { state.line_sources = std::move(sources); }

const std::vector<std::string>& cache_line_sources() { return state.line_sources; }

std::string cache_source_identity(const char* source)
{
    std::error_code failed;
    std::filesystem::path resolved = std::filesystem::canonical(source, failed);
    return failed ? absolute_path(source) : resolved.string();
}

bool cache_claim(const char* path, const std::string& sources)
{
    auto [claim, added] = state.claims.try_emplace(absolute_path(path), sources);
    if (added)
        return true;
    err_report_subject(SEV_ERROR, path,
                       " would be written by two lines, for " + claim->second + " and for " + sources +
                           "; give one of them its own -o");
    return false;
}

void cache_add_written_file(const char* name) { state.written.emplace_back(name); }

const std::vector<std::string>& cache_written_files() { return state.written; }

bool cache_reload_all(bool load)
{
    // Even with nothing to load the rules get a model and constants of their
    // own: the per-line ones were released after each line.
    model_create_empty();
    rule_init_tcl_constants();
    if (state.written.empty() || !load)
        return true;
    std::fputs("\n", stdout);
    // A file recorded twice would merge every object with itself.
    std::set<std::string> loaded;
    bool whole = true;
    for (const std::string& name : state.written) {
        if (!loaded.insert(name).second)
            continue;
        std::printf("Loading cache information from %s\n", name.c_str());
        std::fflush(stdout);
        whole = cache_load(name.c_str()) == 1 && whole;
    }
    return whole;
}

void cache_files_reset_for_tests()
{
    cache_set_current_file(nullptr);
    state.line_sources.clear();
    state.claims.clear();
    state.written.clear();
}

} // namespace fen
