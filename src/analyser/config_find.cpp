/*
 * Finds a configuration file through path_find, then walks the same candidates and records those
 * ahead of the hit as looked for.
 */
#include "analyser/config_find.h"

#include <cstdlib>
#include <string>

#include "analyser/incr.h"
#include "support/path.h"

namespace fen {

char* config_find(const char* explicit_path, const char* variable, const char* name, const char* dir_text) {
    char* found = path_find(explicit_path, variable, name, 1, 1, dir_text);
    for (const std::string& candidate : path_find_candidates(explicit_path, variable, name, 1, 1, dir_text)) {
        // With no file found the loop never stops early, so every candidate that expands is
        // recorded.
        if (found && candidate == found) break;
        if (char* expanded = path_expand(candidate.c_str(), 0)) {
            incr_add_looked_for(expanded);
            std::free(expanded);
        }
    }
    return found;
}

} // namespace fen
