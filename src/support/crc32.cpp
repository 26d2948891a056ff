#include "support/crc32.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fen {

namespace {

constexpr uint32_t Reflected = 0xEDB88320u;

// Byte by byte, for the ends and for processors without the multiplication.
constexpr std::array<uint32_t, 256> ByteTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? Reflected ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

uint32_t by_bytes(uint32_t state, const unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) state = ByteTable[(state ^ data[i]) & 0xFF] ^ (state >> 8);
    return state;
}

#if defined(__x86_64__)

[[gnu::target("pclmul,sse4.1")]] inline __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The lane moved ahead by the distance k stands for, added to the next 16 bytes.
[[gnu::target("pclmul,sse4.1")]] inline __m128i fold(__m128i lane, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(lane, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

// Folds four 16-byte lanes 64 bytes at a time, then one lane 16 bytes at a
// time, and reduces the last 128 bits to 32 (Barrett). The constants are
// x^k mod P for the fold distances, bit-reflected, and P with its quotient.
// size is a multiple of 16, at least 64; state is the inverted CRC.
[[gnu::target("pclmul,sse4.1")]] uint32_t folded(uint32_t state, const unsigned char* data, std::size_t size) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(int(state)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    size -= 64;
    for (; size >= 64; data += 64, size -= 64) {
        x1 = fold(x1, k1k2, load(data));
        x2 = fold(x2, k1k2, load(data + 16));
        x3 = fold(x3, k1k2, load(data + 32));
        x4 = fold(x4, k1k2, load(data + 48));
    }
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    for (; size >= 16; data += 16, size -= 16) x1 = fold(x1, k3k4, load(data));
    // 128 bits to 64, then to 32 by Barrett reduction.
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// Asked at first use: the answer must not depend on the order of static initialisers.
bool can_fold() {
    static const bool can =
        (__builtin_cpu_init(), __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1"));
    return can;
}

#endif

} // namespace

uint32_t crc32_update(uint32_t earlier, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t state = ~earlier;
#if defined(__x86_64__)
    if (size >= 64 && can_fold()) {
        const std::size_t bulk = size & ~std::size_t(15);
        state = folded(state, bytes, bulk);
        bytes += bulk;
        size -= bulk;
    }
#endif
    return ~by_bytes(state, bytes, size);
}

} // namespace fen
