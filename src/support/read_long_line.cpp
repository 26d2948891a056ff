#include "support/read_long_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/str.h"

namespace fen {

namespace {

struct LongLine {
    char* text;
    size_t size;
    bool held_nul;
};

LongLine long_line;

void long_line_reserve(size_t size) {
    if (long_line.size >= size) return;
    long_line.text = static_cast<char*>(mem_resize(long_line.text, size));
    long_line.size = size;
}

// fgets that tells how much it read (0 at end of file), so that a NUL byte
// on the way neither hides the rest of the line nor goes unnoticed.
size_t read_piece(char* at, size_t room, FILE* stream) {
    size_t len = 0;
    while (len + 1 < room) {
        int c = std::getc(stream);
        if (c == EOF) break;
        at[len++] = static_cast<char>(c);
        if (c == '\0') long_line.held_nul = true;
        if (c == '\n') break;
    }
    at[len] = '\0';
    return len;
}

// A read of `room` bytes that ended the line: it stopped short of filling
// the room, or the room's last character is the newline.
bool line_ended(const char* read, size_t len, size_t room) {
    return len + 1 < room || (len > 0 && read[len - 1] == '\n');
}

} // namespace

bool read_long_line_held_nul() {
    return long_line.held_nul;
}

char* read_long_line(char* buffer, int n, FILE* stream) {
    if (n <= 0) {
        free(long_line.text);
        long_line = {};
        return nullptr;
    }
    long_line.held_nul = false;
    size_t step = n < 2 ? 2 : static_cast<size_t>(n);
    size_t len = 0;
    if (n >= 2) {
        len = read_piece(buffer, step, stream);
        if (len == 0) return nullptr;
        if (line_ended(buffer, len, step)) return buffer;
        long_line_reserve(2 * step);
        memcpy(long_line.text, buffer, len + 1);
    } else {
        long_line_reserve(2 * step);
    }
    for (;;) {
        size_t room = long_line.size - len;
        char* at = long_line.text + len;
        size_t read = read_piece(at, room, stream);
        // At end of file the part already read is the last line.
        if (read == 0) return len ? long_line.text : nullptr;
        len += read;
        if (line_ended(at, read, room)) return long_line.text;
        long_line_reserve(long_line.size + step);
    }
}

} // namespace fen
