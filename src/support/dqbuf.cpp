/*
 * Keeps text in a block with free space on both sides, so adding or removing at either end is
 * mostly a change of offset. When a side is too tight, dqbuf_make_room slides the content or moves
 * it to a larger block, which makes offsets and text pointers taken earlier stale. At least one
 * byte after the content stays free, so dqbuf_text can terminate it without growing the block.
 */
#include "support/dqbuf.h"

#include <cstdlib>
#include <cstring>

#include "support/str.h"

namespace fen {

namespace {

constexpr uint32_t kInitialCapacity = 256;
constexpr uint32_t kInitialOffset = 128;
constexpr uint32_t kMinimumRoom = 128;

enum class Side { front, back };

// Makes room for at least n more characters on one side, moving the content
// inside the block when the other side has enough free space.
void dqbuf_make_room(DqBuf* buffer, uint32_t n, Side side) {
    // A request for 1 gains 128 bytes, so the next 127 single characters need no further move.
    uint32_t m = n > kMinimumRoom ? n : kMinimumRoom;
    uint32_t length = buffer->end - buffer->start;
    if (side == Side::back) {
        // With start at 200 and m at 128 the content slides down to 72 and no memory is taken;
        // with start at 128 or less the block grows at its end.
        if (buffer->start <= m) {
            buffer->data = static_cast<char*>(mem_resize(buffer->data, buffer->capacity + m));
            buffer->capacity += m;
        } else {
            memmove(buffer->data + buffer->start - m, buffer->data + buffer->start, length);
            buffer->start -= m;
            buffer->end -= m;
        }
        return;
    }
    if (buffer->capacity - buffer->end <= m) {
        // The content must land m bytes further on, so it is copied straight to its new place in a
        // fresh block.
        char* grown = static_cast<char*>(mem_alloc(buffer->capacity + m));
        memcpy(grown + buffer->start + m, buffer->data + buffer->start, length);
        free(buffer->data);
        buffer->data = grown;
        buffer->capacity += m;
    } else {
        memmove(buffer->data + buffer->start + m, buffer->data + buffer->start, length);
    }
    buffer->start += m;
    buffer->end += m;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\b' || c == '\r';
}

} // namespace

DqBuf* dqbuf_new() {
    DqBuf* buffer = static_cast<DqBuf*>(mem_alloc(sizeof(DqBuf)));
    buffer->data = static_cast<char*>(mem_alloc(kInitialCapacity));
    buffer->capacity = kInitialCapacity;
    buffer->start = buffer->end = kInitialOffset;
    return buffer;
}

void dqbuf_clear(DqBuf* buffer) {
    // The block keeps its size, and offset 128 fits because the capacity never drops below 256.
    buffer->start = buffer->end = kInitialOffset;
}

void dqbuf_append_char(DqBuf* buffer, char c) {
    if (buffer->end + 1 >= buffer->capacity) dqbuf_make_room(buffer, 1, Side::back);
    buffer->data[buffer->end++] = c;
}

void dqbuf_prepend_char(DqBuf* buffer, char c) {
    if (buffer->start == 0) dqbuf_make_room(buffer, 1, Side::front);
    buffer->data[--buffer->start] = c;
}

void dqbuf_append(DqBuf* buffer, const char* text) {
    uint32_t n = static_cast<uint32_t>(str_len(text));
    if (n == 0) return;
    // Reaching the capacity exactly also makes room: the last byte is for the NUL. text must not
    // point into this buffer, since the block may move or be freed before the copy.
    if (buffer->end + n >= buffer->capacity) dqbuf_make_room(buffer, n, Side::back);
    memcpy(buffer->data + buffer->end, text, n);
    buffer->end += n;
}

uint32_t dqbuf_prepend(DqBuf* buffer, const char* text) {
    uint32_t n = static_cast<uint32_t>(str_len(text));
    if (n == 0) return buffer->start;
    if (buffer->start < n) dqbuf_make_room(buffer, n, Side::front);
    buffer->start -= n;
    memcpy(buffer->data + buffer->start, text, n);
    return buffer->start;
}

char* dqbuf_text(DqBuf* buffer) {
    buffer->data[buffer->end] = '\0';
    return buffer->data + buffer->start;
}

char* dqbuf_take_text(DqBuf** buffer) {
    if (!buffer || !*buffer) return nullptr;
    // The content starts somewhere inside the block, where free could not take it, so the caller
    // gets a copy.
    char* text = str_dup(dqbuf_text(*buffer));
    dqbuf_free(buffer);
    return text;
}

void dqbuf_free(DqBuf** buffer) {
    if (!buffer || !*buffer) return;
    free((*buffer)->data);
    free(*buffer);
    *buffer = nullptr;
}

// Byte 0xE9 comes back as -23. A stored NUL gives 0 just as an empty buffer does, so compare start
// and end where that matters.
int dqbuf_pop_first(DqBuf* buffer) {
    if (buffer->start == buffer->end) return 0;
    return static_cast<signed char>(buffer->data[buffer->start++]);
}

int dqbuf_pop_last(DqBuf* buffer) {
    if (buffer->start == buffer->end) return 0;
    return static_cast<signed char>(buffer->data[--buffer->end]);
}

int32_t dqbuf_drop_first(DqBuf* buffer) {
    if (buffer->start == buffer->end) return 1;
    ++buffer->start;
    return 0;
}

int32_t dqbuf_drop_last(DqBuf* buffer) {
    if (buffer->start == buffer->end) return 1;
    --buffer->end;
    return 0;
}

int32_t dqbuf_trim_leading_blanks(DqBuf* buffer) {
    uint32_t before = buffer->start;
    while (buffer->start < buffer->end && is_blank(buffer->data[buffer->start])) ++buffer->start;
    return static_cast<int32_t>(buffer->start - before);
}

int32_t dqbuf_trim_trailing_blanks(DqBuf* buffer) {
    uint32_t before = buffer->end;
    while (buffer->end > buffer->start && is_blank(buffer->data[buffer->end - 1])) --buffer->end;
    return static_cast<int32_t>(before - buffer->end);
}

} // namespace fen
