// Bodies waiting for the model cache writer and reader: the writer puts a
// line of text where the model would go. Test triggers that go away with
// these bodies: a cache file whose name begins with "fen-test-dump-segv"
// crashes the writer half-way, one beginning with "fen-test-load-segv"
// crashes the reader (outside every recovery point of the run).
#include "rules/pending.h"

#include "support/err.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fen {

namespace {

bool named_to_crash(const char* path, const char* trigger)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    return std::strncmp(name, trigger, std::strlen(trigger)) == 0;
}

// Unmapped, yet not null: sanitizers let the access through to the fault.
volatile int* volatile crash_address = reinterpret_cast<volatile int*>(std::uintptr_t {16});

void crash() { *crash_address = 1; }

} // namespace

int cache_write_file(const char* path)
{
    FILE* cache = std::fopen(path, "w");
    if (!cache) {
        err_report_errno(SEV_ERROR, path);
        return 0;
    }
    std::fputs("placeholder model cache\n", cache);
    if (named_to_crash(path, "fen-test-dump-segv")) {
        std::fflush(cache);
        crash();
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
    if (named_to_crash(path, "fen-test-load-segv"))
        crash();
    return 1;
}

} // namespace fen
