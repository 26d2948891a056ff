/*
 * Checks pools that hand out zeroed elements and Ref, a four-byte link that is used like a pointer
 * and reads as null when zero. Elements go back to their pool with pool_free and are handed out
 * again first. The tests of block order, of the size of a Ref and of foreign objects are left out
 * when FEN_POOL_MALLOC is defined.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/arena.h"
#include "support/mem.h"

namespace fen {
namespace {

struct Node {
    Ref<Node> next;
    uint32_t value;
};

FEN_ARENA_POOL(node_pool, Node, 1000);

TEST(Arena, RefsLeadToTheirObjectAndZeroIsNone) {
    Node* a = pool_new<Node>(node_pool);
    Node* b = pool_new<Node>(node_pool);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->next, nullptr); // zeroed memory
    a->next = b;
    b->value = 7;
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(a->next->value, 7u);
    a->next = nullptr;
    EXPECT_EQ(a->next.get(), nullptr);
    Ref<Node> slot{};
    ref_store(&slot, b);
    EXPECT_EQ(ref_load(&slot), b);
    pool_free(&node_pool, a);
    pool_free(&node_pool, b);
}

#ifndef FEN_POOL_MALLOC
TEST(Arena, PoolsTakeBlocksFromTheArenaAndHandTheirElementsOutInOrder) {
    // This pool belongs to the test alone, so its block count starts at zero. With three elements
    // to a block, the third allocation fills the first block and the fourth opens the second.
    static FEN_ARENA_POOL(order_pool, Node, 3);
    Node* first = pool_new<Node>(order_pool);
    Node* second = pool_new<Node>(order_pool);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(order_pool.blocks, 1);
    pool_new<Node>(order_pool);
    pool_new<Node>(order_pool);
    EXPECT_EQ(order_pool.blocks, 2);
    // The fill makes sure that the zeros seen later come from pool_new and were not simply left
    // over.
    std::memset(second, 0xAB, sizeof *second);
    pool_free(&order_pool, second);
    Node* again = pool_new<Node>(order_pool);
    EXPECT_EQ(again, second); // a freed element first, zeroed
    EXPECT_EQ(again->next, nullptr);
    EXPECT_EQ(again->value, 0u);
    // A Ref is half a pointer.
    EXPECT_EQ(sizeof(Ref<Node>), 4u);
}

TEST(ArenaDeath, AnObjectOutsideTheArenaCannotBeReferred) {
    Node* a = pool_new<Node>(node_pool);
    static Node outside;
    // The assignment ends the child process only; here a is untouched and can go back to its pool.
    EXPECT_EXIT(a->next = &outside, testing::ExitedWithCode(2), "outside the model's memory");
    pool_free(&node_pool, a);
}
#endif

} // namespace
} // namespace fen
