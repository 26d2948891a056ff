// Bodies waiting for the model cache writer and reader: the writer puts a
// line of text where the model would go. A cache file whose name begins with
// "fen-test-dump-segv" crashes the writer half-way (a test trigger that goes
// away with these bodies).
#include "rules/pending.h"

#include "support/err.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fen {

namespace {

bool crashes_while_written(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    return std::strncmp(name, "fen-test-dump-segv", std::strlen("fen-test-dump-segv")) == 0;
}

// Unmapped, yet not null: sanitizers let the access through to the fault.
volatile int* volatile crash_address = reinterpret_cast<volatile int*>(std::uintptr_t {16});

} // namespace

int cache_write_file(const char* path)
{
    FILE* cache = std::fopen(path, "w");
    if (!cache) {
        err_report_errno(SEV_ERROR, path);
        return 0;
    }
    std::fputs("placeholder model cache\n", cache);
    if (crashes_while_written(path)) {
        std::fflush(cache);
        *crash_address = 1;
    }
    std::fclose(cache);
    return 1;
}

int cache_load(const char* path)
{
    FILE* cache = std::fopen(path, "r");
    if (!cache) {
        err_report_errno(SEV_ERROR, path);
        return 0;
    }
    std::fclose(cache);
    return 1;
}

} // namespace fen
