// The places of located objects. Most objects of a model share their file
// and line with others (one declaration makes a handful), and the lines of a
// header are the same in every source that includes it: each distinct pair of
// file handle and line of the run gets one number, and an object holds that
// number in the bits its kind leaves free instead of the pair itself.
#pragma once

#include <cstdint>

namespace fen {

inline constexpr uint32_t PLACE_BITS = 26;

// The number of the pair, made on first use; 0 is file handle 0 and line 0.
// More pairs than the bits can number is fatal.
uint32_t place_number(uint16_t file_handle, uint32_t line);
uint16_t place_file_handle(uint32_t place);
uint32_t place_line(uint32_t place);

} // namespace fen
