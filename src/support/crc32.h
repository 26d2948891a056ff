// The CRC-32 of zip and zlib (reflected, polynomial 0x04C11DB7), folded with
// carry-less multiplication where the processor has it: many times faster
// than a table, and the same values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fen {

// The CRC of earlier's bytes followed by these, as zlib's crc32(earlier, data, size).
uint32_t crc32_update(uint32_t earlier, const void* data, std::size_t size);

} // namespace fen
