#include "model/cache_fault.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fen {

namespace {

// Unmapped, yet not null: sanitizers let the access through to the fault.
volatile int* volatile crash_address = reinterpret_cast<volatile int*>(std::uintptr_t {16});

} // namespace

void cache_fault_point(const char* variable, const char* path) {
    const char* prefix = std::getenv(variable);
    if (!prefix || !*prefix) return;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) *crash_address = 1;
}

} // namespace fen
