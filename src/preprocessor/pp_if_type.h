// sizeof and _argt$ in #if: type words, the type-size table and option -S.
#pragma once

#include <array>
#include <cstdint>

namespace fen {

enum PpTypeBits : int32_t {
    PPT_CHAR = 0x1,
    PPT_INT = 0x2,
    PPT_FLOAT = 0x4,
    PPT_DOUBLE = 0x8,
    PPT_SHORT = 0x10,
    PPT_LONG = 0x20,
    PPT_SIGNED = 0x40,
    PPT_UNSIGNED = 0x80,
    PPT_POINTER = 0x100,
    PPT_FUNCTION_POINTER = 0x200,
    PPT_VOID = 0x400,
};

struct PpTypeSize {
    int32_t bits;
    int32_t data_size;
    int32_t pointer_size;
};

inline constexpr int PpTypeSizeRows = 8;
inline constexpr std::array<PpTypeSize, PpTypeSizeRows> PpDefaultTypeSizes = {{
    {PPT_CHAR, 1, 4},
    {PPT_SHORT, 2, 4},
    {PPT_INT, 4, 4},
    {PPT_LONG, 4, 4},
    {PPT_FLOAT, 4, 4},
    {PPT_DOUBLE, 8, 4},
    {PPT_FUNCTION_POINTER, 0, 4},
    {PPT_VOID, 0, 4},
}};

// 1 when at most one bit is set.
int pp_single_bit(int32_t value);

// After the word: PPOP_VALUE, or the next token after an unsupported form.
int pp_if_sizeof(int skip);
int pp_if_argt(int skip);

// Option -S: "n,n,..." data sizes up to the function-pointer row, "*n,n,..."
// pointer sizes of every row.
void pp_type_sizes_reset();
void pp_type_sizes_option(const char* text);

} // namespace fen
