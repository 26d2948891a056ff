#include "model/cache_fault.h"

#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fen {

namespace {

// Unmapped, yet not null: sanitizers let the access through to the fault.
volatile int* volatile crash_address = reinterpret_cast<volatile int*>(std::uintptr_t{16});

} // namespace

// Nothing here allocates: the crash jumps out of the caller's frames.
void cache_fault_point(const char* variable, const char* path) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return;
    const char* colon = std::strrchr(value, ':');
    std::size_t prefix_length = colon ? std::size_t(colon - value) : std::strlen(value);
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    if (std::strncmp(name, value, prefix_length) != 0) return;
    if (colon)
        raise(std::atoi(colon + 1));
    else
        *crash_address = 1;
}

} // namespace fen
