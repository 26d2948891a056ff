/*
 * Tests a linked stack whose cursor walks from the top down to the bottom, separately from pushing
 * and popping. The stack is created with optional callbacks for freeing, comparing and copying
 * values. Several checks depend on where the cursor is left after a push, pop, removal or copy,
 * since callers may change the stack in the middle of a walk. Freeing goes through the address of
 * the handle and sets it to null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/stack.h"
#include "word_items.h"

namespace fen {
namespace {

using test::item;
using test::value;

TEST(Stack, CursorWalksFromTopToBottom) {
    Stack* s = stack_new(nullptr, nullptr, nullptr);
    EXPECT_EQ(stack_is_empty(s), 1);
    // With nothing to stand on, both moves report 0.
    EXPECT_EQ(stack_first(s), 0);
    EXPECT_EQ(stack_next(s), 0);
    // The first push puts the cursor on its node, and later pushes leave it there.
    stack_push(s, item(1));
    EXPECT_EQ(value(stack_current(s)), 1);
    stack_push(s, item(2));
    stack_push(s, item(3));
    EXPECT_EQ(value(stack_current(s)), 1); // stays on the bottom
    EXPECT_EQ(stack_at_bottom(s), 1);
    EXPECT_EQ(value(stack_top(s)), 3);
    EXPECT_EQ(stack_first(s), 1);
    EXPECT_EQ(stack_at_bottom(s), 0);
    EXPECT_EQ(stack_next(s), 1);
    EXPECT_EQ(value(stack_current(s)), 2);
    EXPECT_EQ(stack_next(s), 1);
    // Stepping past the bottom reports 0 and leaves no current node.
    EXPECT_EQ(stack_next(s), 0);
    EXPECT_EQ(stack_current(s), nullptr);
    stack_free(&s);
    EXPECT_EQ(s, nullptr);
}

TEST(Stack, PoppingTheCursorNodeMovesItToTheNewTop) {
    Stack* s = stack_new(nullptr, nullptr, nullptr);
    stack_push(s, item(1));
    stack_push(s, item(2));
    // The cursor is on the node about to be popped and would otherwise be left pointing to freed
    // memory.
    stack_first(s);
    EXPECT_EQ(value(stack_pop(s)), 2);
    EXPECT_EQ(value(stack_current(s)), 1);
    EXPECT_EQ(value(stack_pop(s)), 1);
    EXPECT_EQ(stack_current(s), nullptr);
    EXPECT_EQ(stack_pop(s), nullptr);
    EXPECT_EQ(stack_top(s), nullptr);
    EXPECT_EQ(stack_pop_free(s), 0);
    stack_free(&s);
}

TEST(Stack, RemoveAndCountByEquality) {
    Stack* s = stack_new(nullptr, nullptr, nullptr);
    // From top to bottom the stack now reads 3, 1, 2, 1.
    for (intptr_t v : {1, 2, 1, 3}) stack_push(s, item(v));
    EXPECT_EQ(stack_count_matching(s, item(1)), 2);
    stack_first(s);
    stack_next(s); // on the upper 1
    // The match nearest the top is removed. The cursor stood on it and moves up to 3.
    EXPECT_EQ(value(stack_remove(s, item(1))), 1);
    EXPECT_EQ(value(stack_current(s)), 3); // the node above it
    EXPECT_EQ(stack_count_matching(s, item(1)), 1);
    stack_first(s);
    // Nothing lies above the top node, so removing it under the cursor leaves no current node.
    EXPECT_EQ(value(stack_remove(s, item(3))), 3);
    EXPECT_EQ(stack_current(s), nullptr);
    EXPECT_EQ(stack_remove(s, item(9)), nullptr);
    EXPECT_EQ(value(stack_top(s)), 2);
    stack_free(&s);
}

// Receives the address of the value's slot, not the value, so that it can clear the slot too.
void free_text(void** slot) {
    std::free(*slot);
    *slot = nullptr;
}

void* copy_text(void* text) {
    return strdup(static_cast<const char*>(text));
}

TEST(Stack, DupCopiesBottomUpAndFreeReleasesValues) {
    Stack* s = stack_new(free_text, nullptr, copy_text);
    stack_push(s, strdup("bottom"));
    stack_push(s, strdup("middle"));
    stack_push(s, strdup("top"));
    stack_first(s);
    // Copying has to visit the nodes of s without losing its cursor, which stays on "top". The
    // copy is filled from the bottom, and its cursor rests on the first node pushed.
    Stack* d = stack_dup(s);
    EXPECT_STREQ(static_cast<const char*>(stack_current(s)), "top");
    EXPECT_STREQ(static_cast<const char*>(stack_current(d)), "bottom");
    EXPECT_STREQ(static_cast<const char*>(stack_top(d)), "top");
    // The values are separate copies, so each stack can free its own.
    EXPECT_NE(stack_top(d), stack_top(s));
    EXPECT_EQ(stack_pop_free(d), 1);
    EXPECT_STREQ(static_cast<const char*>(stack_top(d)), "middle");
    stack_free(&d);
    stack_free(&s);
    // The handle is already null, which a second call has to accept.
    stack_free(&s);
}

TEST(StackDeath, IsEmptyOnNullIsFatal) {
    EXPECT_EXIT(stack_is_empty(nullptr), testing::ExitedWithCode(2), "Attempt to handle null pointer\\.");
}

} // namespace
} // namespace fen
