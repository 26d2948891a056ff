// NULL-tolerant string functions, the fixed-width number formatter, the
// splitter and the byte helpers every text routine of the program uses.
// Strings are NUL-terminated byte strings; ownership passes with the pointer.
#pragma once

#include "support/mem.h"

#include <cstddef>
#include <cstdint>

namespace fen {

// A block for n characters and the terminator, first byte NUL; NULL for 0.
char* str_alloc(size_t n);
size_t str_len(const char* text);
// NULL for NULL and for the empty text; exhausted memory is fatal.
char* str_dup(const char* text);
// A NULL source writes the empty text; a NULL destination does nothing.
void str_copy(char* destination, const char* source);
// At most n characters, always terminated: the destination holds n + 1 bytes.
void str_ncopy(char* destination, const char* source, size_t n);
// Append only when both are non-NULL.
void str_cat(char* destination, const char* source);
void str_ncat(char* destination, const char* source, size_t n);
// Two NULLs are equal; NULL and a text (even the empty one) are not.
int32_t str_eq(const char* a, const char* b);
int32_t str_eq_n(const char* a, const char* b, size_t n);
// Clears the first character, frees the block and the caller's variable.
void str_free(char** text);
// The caller's variable takes a copy of the text (NULL for NULL, the empty
// text copied as it is); the copy is made before the old text is freed, so
// the text may be the variable's own.
void str_replace(char** slot, const char* text);

// A new text that fits a report field of the given width: the decimal value,
// else its leading digit and exponent ("1e5"), else width asterisks; the
// empty text for a width below 1.
char* str_format_int(int32_t value, int32_t width);
// Moves a text shorter than width to the right, blanks in front; the block
// must hold width + 1 bytes.
void str_right_justify(char* text, int32_t width);

// The non-empty pieces of the text between runs of delimiter characters, as
// a NULL-terminated array that owns one copy of the text; free it with
// str_split_free. NULL or an empty text gives an array holding only NULL.
char** str_split(const char* text, const char* delimiters);
void str_split_free(char*** pieces);

} // namespace fen
