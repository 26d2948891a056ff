/*
 * Builds a text in a growing block, where end is both the length and the place of the next
 * character. Additions make room first and then write the bytes and a terminator, which needs end
 * to stay at or below capacity - 1. Growth may move the block, so a pointer from strbuf_text holds
 * only until the next addition or reserve.
 */
#include "support/strbuf.h"

#include <cstdlib>
#include <cstring>

#include "support/mem.h"
#include "support/str.h"

namespace fen {

namespace {

FEN_POOL(strbuf_pool, StrBuf, 100);

void strbuf_resize(StrBuf* buffer, int32_t capacity) {
    buffer->text = static_cast<char*>(mem_resize(buffer->text, static_cast<size_t>(capacity) + 2));
    buffer->capacity = capacity;
}

void strbuf_grow(StrBuf* buffer, int32_t requested) {
    // Takes the larger of the doubled size and the request: from capacity 100, a request for 120
    // gives 210 and one for 300 gives 300.
    int32_t doubled = 2 * buffer->capacity + 10;
    strbuf_resize(buffer, doubled > requested ? doubled : requested);
}

// Grows to the capacity that adding one character at a time up to new_end
// would reach, in one reallocation.
void strbuf_make_room(StrBuf* buffer, int64_t new_end) {
    // From capacity 1, a new end of 11 gives 12, and a new end of 12 goes on to 34. The sum is
    // kept in 64 bits while it grows.
    int64_t capacity = buffer->capacity;
    while (new_end > capacity - 1) capacity = 2 * capacity + 10;
    if (capacity != buffer->capacity) strbuf_resize(buffer, static_cast<int32_t>(capacity));
}

void strbuf_append_bytes(StrBuf* buffer, const char* bytes, size_t count) {
    strbuf_make_room(buffer, buffer->end + static_cast<int64_t>(count));
    // The bytes must lie outside this buffer, since making room may have moved its block.
    memcpy(buffer->text + buffer->end, bytes, count);
    buffer->end += static_cast<int32_t>(count);
    buffer->text[buffer->end] = '\0';
}

} // namespace

StrBuf* strbuf_new(int32_t capacity) {
    if (capacity < 1) capacity = 1;
    StrBuf* buffer = pool_new<StrBuf>(strbuf_pool);
    buffer->text = static_cast<char*>(mem_alloc(static_cast<size_t>(capacity)));
    buffer->text[0] = '\0';
    buffer->end = 0;
    buffer->capacity = capacity;
    return buffer;
}

char* strbuf_text(StrBuf* buffer) {
    if (!buffer) return nullptr;
    // strbuf_rewind resets only end, so the terminator has to be written here before the text is
    // handed out.
    buffer->text[buffer->end] = '\0';
    return buffer->text;
}

void strbuf_add_char(StrBuf* buffer, char c) {
    if (buffer->end >= buffer->capacity - 1) strbuf_grow(buffer, 0);
    buffer->text[buffer->end++] = c;
    buffer->text[buffer->end] = '\0';
}

void strbuf_add(StrBuf* buffer, const char* text) {
    strbuf_append_bytes(buffer, text ? text : "", str_len(text));
}

void strbuf_add_word(StrBuf* buffer, const char* text) {
    strbuf_add_with(buffer, text, ' ');
}

void strbuf_add_with(StrBuf* buffer, const char* text, char c) {
    strbuf_add(buffer, text);
    strbuf_add_char(buffer, c);
}

// Only the opening quote is supplied; a closing one comes from the caller. For abc with '"' and
// ',' the buffer gains "abc", including the comma.
void strbuf_add_quoted(StrBuf* buffer, const char* text, char c1, char c2) {
    strbuf_add_char(buffer, '"');
    strbuf_add_with(buffer, text, c1);
    strbuf_add_char(buffer, c2);
}

int32_t strbuf_insert(StrBuf* buffer, const char* text, int32_t offset) {
    if (offset < 0) offset = 0;
    if (offset > buffer->end) offset = buffer->end;
    size_t count = str_len(text);
    if (count == 0) return buffer->end;
    strbuf_make_room(buffer, buffer->end + static_cast<int64_t>(count));
    // Taken after making room, because the block may have moved.
    char* at = buffer->text + offset;
    // Opens the gap without moving the terminator, which is rewritten below. Inserting "cd" at
    // offset 2 of "abef" shifts 2 bytes to offset 4 and makes end 6.
    memmove(at + count, at, static_cast<size_t>(buffer->end - offset));
    memcpy(at, text, count);
    buffer->end += static_cast<int32_t>(count);
    buffer->text[buffer->end] = '\0';
    return buffer->end;
}

int strbuf_pop_char(StrBuf* buffer) {
    if (buffer->end == 0) return 0;
    // Bytes from 0x80 up come back negative, 0xE9 as -23. A result of 0 means an empty buffer or a
    // stored NUL.
    signed char c = static_cast<signed char>(buffer->text[--buffer->end]);
    buffer->text[buffer->end] = '\0';
    return c;
}

void strbuf_reserve(StrBuf* buffer, int32_t size) {
    if (buffer->capacity < size) strbuf_grow(buffer, size);
}

void strbuf_clear(StrBuf* buffer) {
    strbuf_rewind(buffer);
}

void strbuf_rewind(StrBuf* buffer) {
    // Capacity and old bytes stay, so the block is reused by the next additions.
    if (buffer) buffer->end = 0;
}

void strbuf_free(StrBuf* buffer) {
    if (!buffer) return;
    // The text is a heap block of its own, while the header belongs to the pool.
    free(buffer->text);
    pool_free(&strbuf_pool, buffer);
}

} // namespace fen
