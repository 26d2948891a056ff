/*
 * Keeps one slot of stream and path per temporary file; a number outside the two is ignored on
 * writing and answered with NULL on reading.
 */
#include "instrument/insttemp.h"

#include <string>

namespace fen {

namespace {

struct InstTemp {
    FILE* stream = nullptr;
    std::string path;
};

InstTemp files[2];

bool valid(int which) {
    return which == INST_FUNCTION_TABLE || which == INST_MCDC_DESCRIPTIONS;
}

} // namespace

void insttemp_set(int which, FILE* stream, const char* path) {
    if (!valid(which)) return;
    files[which].stream = stream;
    files[which].path = path ? path : "";
}

FILE* insttemp_stream(int which) {
    return valid(which) ? files[which].stream : nullptr;
}

const char* insttemp_path(int which) {
    // The pointer leads into the slot's own string, so it lasts only until the slot is set again
    // or forgotten.
    return valid(which) && files[which].stream ? files[which].path.c_str() : nullptr;
}

void insttemp_forget(int which) {
    if (valid(which)) files[which] = InstTemp{};
}

} // namespace fen
