// DqBuf: character buffer that grows at both ends; the content is
// data[start, end).
#pragma once

#include <cstdint>

namespace fen {

struct DqBuf {
    char* data;
    uint32_t capacity; // bytes in the block
    uint32_t end;      // one past the last character
    uint32_t start;    // the first character
};

// Capacity 256 with 128 free bytes at either end.
DqBuf* dqbuf_new();
void dqbuf_clear(DqBuf* buffer);
void dqbuf_append_char(DqBuf* buffer, char c);
void dqbuf_prepend_char(DqBuf* buffer, char c);
void dqbuf_append(DqBuf* buffer, const char* text);
// Returns the new start offset.
uint32_t dqbuf_prepend(DqBuf* buffer, const char* text);
// Terminates the content in place and returns it (valid until the next change).
char* dqbuf_text(DqBuf* buffer);
// A heap copy of the content (NULL when empty); frees the buffer, clears the variable.
char* dqbuf_take_text(DqBuf** buffer);
void dqbuf_free(DqBuf** buffer);
// The removed character as a signed byte; 0 when empty.
int dqbuf_pop_first(DqBuf* buffer);
int dqbuf_pop_last(DqBuf* buffer);
// 1 when the buffer was empty (nothing done), else 0.
int32_t dqbuf_drop_first(DqBuf* buffer);
int32_t dqbuf_drop_last(DqBuf* buffer);
// Blanks are space, TAB, VT, FF, BS and CR (not LF); return how many went.
int32_t dqbuf_trim_leading_blanks(DqBuf* buffer);
int32_t dqbuf_trim_trailing_blanks(DqBuf* buffer);

} // namespace fen
