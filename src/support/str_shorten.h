// Shortening of texts for fixed-width display.
#pragma once

namespace fen {

// The text itself when it has at most n characters, else its first n - 1
// characters and "." in a static buffer that the next call overwrites.
const char* str_shorten(const char* text, int n);

} // namespace fen
