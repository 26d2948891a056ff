#include "support/read_long_line.h"

#include <cstdlib>
#include <cstring>

#include "support/str.h"

namespace fen {

namespace {

struct LongLine {
    char* text;
    size_t size;
};

LongLine long_line;

void long_line_reserve(size_t size) {
    if (long_line.size >= size) return;
    long_line.text = static_cast<char*>(mem_resize(long_line.text, size));
    long_line.size = size;
}

// A read of `room` bytes that ended the line: it stopped short of filling
// the room, or the room's last character is the newline.
bool line_ended(const char* read, size_t room) {
    size_t len = strlen(read);
    return len + 1 < room || (len > 0 && read[len - 1] == '\n');
}

} // namespace

char* read_long_line(char* buffer, int n, FILE* stream) {
    if (n <= 0) {
        free(long_line.text);
        long_line = {};
        return nullptr;
    }
    size_t step = n < 2 ? 2 : static_cast<size_t>(n);
    size_t len = 0;
    if (n >= 2) {
        if (!fgets(buffer, n, stream)) return nullptr;
        if (line_ended(buffer, step)) return buffer;
        len = strlen(buffer);
        long_line_reserve(2 * step);
        memcpy(long_line.text, buffer, len + 1);
    } else {
        long_line_reserve(2 * step);
    }
    for (;;) {
        size_t room = long_line.size - len;
        char* at = long_line.text + len;
        // At end of file the part already read is the last line.
        if (!fgets(at, static_cast<int>(room), stream)) return len ? long_line.text : nullptr;
        if (line_ended(at, room)) return long_line.text;
        len += strlen(at);
        long_line_reserve(long_line.size + step);
    }
}

} // namespace fen
