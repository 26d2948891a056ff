// The bounded work buffer of directive texts and pasted names.
#pragma once

#include <string>

namespace fen {

inline constexpr size_t PpWorkBufferSize = 16384;

// Appends c; a text that would fill the buffer is fatal "work buffer overflow".
void pp_save_work(std::string* work, int c);

} // namespace fen
