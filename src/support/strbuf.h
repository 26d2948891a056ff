// StrBuf: growable NUL-terminated text buffer in which texts are built.
#pragma once

#include <cstdint>

namespace fen {

struct StrBuf {
    char* text;       // always NUL-terminated at end once read or appended to
    int32_t end;      // where the next character goes
    int32_t capacity; // usable bytes; the block is 2 bytes larger once grown
};

// Capacities below 1 act as 1.
StrBuf* strbuf_new(int32_t capacity);
// Terminates the text at end and returns it (valid until the next change);
// NULL for a NULL buffer.
char* strbuf_text(StrBuf* buffer);
void strbuf_add_char(StrBuf* buffer, char c);
void strbuf_add(StrBuf* buffer, const char* text);
// The text, then one blank.
void strbuf_add_word(StrBuf* buffer, const char* text);
// The text, then the character.
void strbuf_add_with(StrBuf* buffer, const char* text, char c);
// A double quote, the text, c1 and c2.
void strbuf_add_quoted(StrBuf* buffer, const char* text, char c1, char c2);
// Texts added must not point into the buffer itself (growing moves it).
// Inserts at the offset (clamped to the text); returns the new length.
int32_t strbuf_insert(StrBuf* buffer, const char* text, int32_t offset);
// The last character as a signed byte, removed; 0 when empty.
int strbuf_pop_char(StrBuf* buffer);
// Grows when the capacity is below size.
void strbuf_reserve(StrBuf* buffer, int32_t size);
// Both only move the end back (storage and old text kept); NULL-safe.
void strbuf_clear(StrBuf* buffer);
void strbuf_rewind(StrBuf* buffer);
// Takes the buffer itself, not the caller's variable.
void strbuf_free(StrBuf* buffer);

} // namespace fen
