#include "support/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace fen;

namespace {

// Bit by bit, as the polynomial defines it.
uint32_t reference_crc(uint32_t earlier, const unsigned char* data, std::size_t size) {
    uint32_t state = ~earlier;
    for (std::size_t i = 0; i < size; ++i) {
        state ^= data[i];
        for (int k = 0; k < 8; ++k) state = state & 1 ? 0xEDB88320u ^ (state >> 1) : state >> 1;
    }
    return ~state;
}

TEST(Crc32, GivesTheCheckValueOfTheStandard) {
    EXPECT_EQ(crc32_update(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32_update(0, "", 0), 0u);
}

// Every length around the 16- and 64-byte steps of the fold, at every
// alignment, continued from an earlier CRC and split anywhere.
TEST(Crc32, MatchesTheBitwiseCrcAtEveryLengthAndAlignment) {
    std::mt19937 random(37);
    std::vector<unsigned char> bytes(4096 + 16);
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 79u, 80u, 127u, 128u, 129u, 200u, 4096u})
        for (std::size_t offset = 0; offset < 16; ++offset) {
            SCOPED_TRACE(::testing::Message() << size << " bytes at " << offset);
            const unsigned char* data = bytes.data() + offset;
            const uint32_t earlier = random();
            const uint32_t whole = reference_crc(earlier, data, size);
            EXPECT_EQ(crc32_update(earlier, data, size), whole);
            const std::size_t split = size * offset / 16;
            EXPECT_EQ(crc32_update(crc32_update(earlier, data, split), data + split, size - split), whole);
        }
}

} // namespace
