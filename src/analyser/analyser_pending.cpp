// Bodies waiting for their subsystems.
#include "analyser/analyser_pending.h"

#include <cstdio>

namespace fen {

void instgen_open(const char*) {}
void instgen_close() {}
void frontend_file_state_init() {}
void frontend_file_state_free() {}

int cache_version_ok(const char* path) {
    FILE* cache = std::fopen(path, "r");
    if (!cache) return 0;
    unsigned version = 0;
    bool ok = std::fgetc(cache) == 'v' && std::fscanf(cache, "%x", &version) == 1 && version == 3;
    std::fclose(cache);
    return ok;
}

} // namespace fen
