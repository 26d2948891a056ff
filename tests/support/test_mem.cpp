/*
 * Tests the pool allocator and the small integer cell. The pools hand out zeroed elements, count
 * the live ones and can be listed through a registry; the block layout is checked only when
 * FEN_POOL_MALLOC is not defined. Tests on the shared pool compare with the count taken at their
 * start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/cell.h"
#include "support/mem.h"

namespace fen {
namespace {

// The pointer covers the start of the element and the payload the rest, so zeroing can be checked
// in both.
struct Record {
    void* link;
    int64_t payload[3];
};

FEN_POOL(record_pool, Record, 100);

TEST(Pool, ElementsAreZeroedAndCountedLive) {
    const int64_t before = pool_live(&record_pool);
    Record* a = pool_new<Record>(record_pool);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->payload[0] | a->payload[1] | a->payload[2], 0);
    // Fills the element with nonzero bytes before it is freed, so that a recycled element that was
    // not cleared would show.
    std::memset(a, 0xAB, sizeof *a);
    EXPECT_EQ(pool_live(&record_pool), before + 1);
    pool_free(&record_pool, a);
    EXPECT_EQ(pool_live(&record_pool), before);

    Record* b = pool_new<Record>(record_pool);
    EXPECT_EQ(b->link, nullptr);
    EXPECT_EQ(b->payload[0] | b->payload[1] | b->payload[2], 0);
    pool_free(&record_pool, b);
    pool_free(&record_pool, nullptr);
    EXPECT_EQ(pool_live(&record_pool), before);
}

TEST(Pool, RegistryListsEveryUsedPool) {
    // The pool must be static, since the registry keeps linking to its descriptor after the test
    // returns.
    static FEN_POOL(local_pool, Record, 4);
    Record* r = pool_new<Record>(local_pool);
    bool found = false;
    int64_t total = 0;
    for (const PoolDesc* p = pool_registry(); p; p = p->next_pool) {
        found = found || p == &local_pool;
        total += p->live;
    }
    EXPECT_TRUE(found);
    EXPECT_STREQ(local_pool.name, "Record");
    EXPECT_EQ(total, pool_live_total());
    pool_free(&local_pool, r);
}

#ifndef FEN_POOL_MALLOC
// The last argument is the number of elements in a block. Elements are dealt from the high end
// down, so the second lies just below the first. The loop brings the total to 100, still one
// block, and the next request opens another.
TEST(Pool, OneBlockServesManyElementsLastFirstAndRecyclesFreedFirst) {
    static FEN_POOL(block_pool, Record, 100);
    Record* first = pool_new<Record>(block_pool);
    EXPECT_EQ(block_pool.blocks, 1);
    Record* second = pool_new<Record>(block_pool);
    EXPECT_EQ(second, first - 1);
    for (int i = 2; i < 100; ++i) pool_new<Record>(block_pool);
    EXPECT_EQ(block_pool.blocks, 1);
    pool_new<Record>(block_pool);
    EXPECT_EQ(block_pool.blocks, 2);

    pool_free(&block_pool, second);
    // A freed element is reused before untouched space in the new block, and live returns to 101.
    EXPECT_EQ(pool_new<Record>(block_pool), second);
    EXPECT_EQ(block_pool.live, 101);
}
#endif

TEST(Cell, HoldsCopiesAndClearsTheVariableOnFree) {
    Cell* c = cell_new(-42);
    Cell* d = cell_copy(c);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, c);
    EXPECT_EQ(d->value, -42);
    EXPECT_EQ(cell_copy(nullptr), nullptr);
    cell_free(&c);
    cell_free(&d);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(d, nullptr);
    // Freeing again is harmless because the first call set the variable to null.
    cell_free(&c);
}

} // namespace
} // namespace fen
