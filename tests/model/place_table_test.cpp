/*
 * Checks that a file handle and a line together get one stable number from which both can be read
 * back, and that the Origin calls can change either half of a symbol's place and keep the other.
 * The first test calls the number functions directly, while the second needs a ModelSession
 * because it creates symbols to carry the places.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/model_builder.h"
#include "model/model.h"
#include "model/place_table.h"

namespace fen {
namespace {

TEST(PlaceTable, EachPairHasOneNumberAndGivesItBack) {
    EXPECT_EQ(place_number(0, 0), 0u);
    std::vector<uint32_t> numbers;
    // Enough pairs to grow the table several times, and lines past 16 bits.
    for (uint32_t line = 0; line < 5000; ++line)
        for (uint16_t handle : {uint16_t(1), uint16_t(2), uint16_t(65535)})
            numbers.push_back(place_number(handle, line * 977));
    // Same loops in the same order as above, so numbers[i++] is the number this pair got first;
    // asking again after the table has grown must not give a new one.
    size_t i = 0;
    for (uint32_t line = 0; line < 5000; ++line)
        for (uint16_t handle : {uint16_t(1), uint16_t(2), uint16_t(65535)}) {
            const uint32_t place = numbers[i++];
            ASSERT_EQ(place_number(handle, line * 977), place);
            ASSERT_EQ(place_line(place), line * 977);
            ASSERT_EQ(place_file_handle(place), handle);
        }
    EXPECT_NE(place_number(1, 5), place_number(2, 5));
    EXPECT_NE(place_number(1, 5), place_number(1, 6));
}

TEST(PlaceTable, SettingTheLineOrTheFileKeepsTheOther) {
    test::ModelSession session;
    SymbolVariable* symbol = SymbolVariable_new();
    EXPECT_EQ(Origin_get_line(symbol), 0u);
    Origin_set_file_handle(symbol, 3);
    // 70000 does not fit 16 bits: cut to that width it would read back as 4464.
    Origin_set_line(symbol, 70000);
    EXPECT_EQ(Origin_get_file_handle(symbol), 3u);
    Origin_set_file_handle(symbol, 4);
    EXPECT_EQ(Origin_get_line(symbol), 70000u);
    SymbolVariable* other = SymbolVariable_new();
    Origin_place(other, 4, 70000);
    EXPECT_TRUE(Origin_same_place(symbol, other));
    Origin_place(other, 4, 1);
    EXPECT_FALSE(Origin_same_place(symbol, other));
    Origin_place_like(other, symbol);
    EXPECT_EQ(Origin_get_line(other), 70000u);
    // The kind beside the place is left alone.
    EXPECT_EQ(other->kind, KIND_SymbolVariable);
    Symbol_delete(symbol);
    Symbol_delete(other);
}

} // namespace
} // namespace fen
