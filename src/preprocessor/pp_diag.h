// The preprocessor's diagnostics (reported at the current line, under the
// file name the events give) and its allocation.
#pragma once

#include <cstddef>
#include <string_view>

namespace fen {

// The format is the program's own; only its argument comes from the input.
void pp_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void pp_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void pp_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Exhausted memory is fatal "out of memory"; a size of 0 gives NULL.
void* pp_xmalloc(size_t size);
void* pp_xrealloc(void* block, size_t size);
char* pp_strdup(std::string_view text);

} // namespace fen
