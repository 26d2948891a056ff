/*
 * Writes the literal in one pass, character by character; line breaks and control characters go
 * out unchanged.
 */
#include "metrics/entdef_string.h"

namespace fen {

void entdef_write_string(FILE* stream, const char* text) {
    std::fputc('"', stream);
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '"' || *c == '\\') std::fputc('\\', stream);
        std::fputc(*c, stream);
    }
    std::fputc('"', stream);
}

} // namespace fen
