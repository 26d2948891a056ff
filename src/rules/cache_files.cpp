#include "rules/cache_files.h"

#include "model/cache_read.h"
#include "model/model_create.h"
#include "rules/rule_constants.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace fen {

namespace {

struct CacheFiles {
    char* current = nullptr;
    std::vector<std::string> written;
};

CacheFiles state;

} // namespace

void cache_set_current_file(char* name)
{
    std::free(state.current);
    state.current = name;
}

const char* cache_current_file() { return state.current; }

void cache_add_written_file(const char* name) { state.written.emplace_back(name); }

const std::vector<std::string>& cache_written_files() { return state.written; }

void cache_reload_all()
{
    // Even with nothing to load the rules get a model and constants of their
    // own: the per-line ones were released after each line.
    model_create_empty();
    rule_init_tcl_constants();
    if (state.written.empty())
        return;
    std::fputs("\n", stdout);
    // A file recorded twice would merge every object with itself.
    std::set<std::string> loaded;
    for (const std::string& name : state.written) {
        if (!loaded.insert(name).second)
            continue;
        std::printf("Loading cache information from %s\n", name.c_str());
        std::fflush(stdout);
        cache_load(name.c_str());
    }
}

void cache_files_reset_for_tests()
{
    cache_set_current_file(nullptr);
    state.written.clear();
}

} // namespace fen
