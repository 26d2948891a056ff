#include "model/cache_fault.h"

#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fen {

namespace {

// Unmapped, yet not null: sanitizers let the access through to the fault.
volatile int* volatile crash_address = reinterpret_cast<volatile int*>(std::uintptr_t {16});

} // namespace

void cache_fault_point(const char* variable, const char* path) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return;
    std::string prefix = value;
    int signal_number = 0;
    if (std::size_t colon = prefix.rfind(':'); colon != std::string::npos) {
        signal_number = std::atoi(prefix.c_str() + colon + 1);
        prefix.resize(colon);
    }
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return;
    if (signal_number > 0) raise(signal_number);
    else *crash_address = 1;
}

} // namespace fen
