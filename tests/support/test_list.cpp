/*
 * Checks the singly linked list in detail, and the doubly linked list and stack for how they fail.
 * Helpers build a list from integers, read it back and report its cursor, so a test can compare
 * whole states. Many list operations move or depend on that cursor, which makes the order of the
 * calls inside a test matter. Fatal errors end the process with status 2 and therefore run in
 * death-test children.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/dlist.h"
#include "support/list.h"
#include "support/stack.h"
#include "word_items.h"

namespace fen {
namespace {

using test::item;
using test::value;

using Values = std::vector<intptr_t>;

// Besides collecting the values, this checks that tail is the last node reached from head, or null
// for an empty list. Each comparison of contents thus also catches a tail left stale by an
// insertion or removal.
Values contents(const List* l) {
    Values out;
    const ListNode* last = nullptr;
    for (const ListNode* n = l->head; n; n = n->next) {
        out.push_back(value(n->element));
        last = n;
    }
    EXPECT_EQ(l->tail, last);
    return out;
}

// No callbacks are given, so equal integers count as equal elements by their pointer values.
List* list_of(Values values, int16_t unique = 0) {
    List* l = list_new(unique, nullptr, nullptr, nullptr);
    for (intptr_t v : values) list_append(l, item(v));
    return l;
}

// Returns 0 when there is no cursor, so a test must not rest the cursor on an element 0 and read
// it this way.
intptr_t current(const List* l) {
    return l->cursor ? value(l->cursor->element) : 0;
}

// In a unique list a refused insertion returns 0 and moves the cursor to the element already
// there. An accepted one returns 1 and leaves the cursor alone, except that the first element of
// an empty list becomes current.
TEST(List, UniqueInsertionsPointAtTheEqualElement) {
    List* l = list_of({1, 2}, 1);
    EXPECT_EQ(current(l), 1); // set by the first append only
    EXPECT_EQ(list_append(l, item(2)), 0);
    EXPECT_EQ(current(l), 2);
    EXPECT_EQ(list_prepend(l, item(1)), 0);
    EXPECT_EQ(current(l), 1);
    EXPECT_EQ(list_prepend(l, item(0)), 1);
    EXPECT_EQ(list_append(l, item(3)), 1);
    EXPECT_EQ(current(l), 1);
    EXPECT_EQ(contents(l), (Values{0, 1, 2, 3}));
    EXPECT_EQ(list_count(l), 4);
    list_free(&l);
    EXPECT_EQ(l, nullptr);
}

// Removing the current element by value moves the cursor forward, or back at the tail. Removing it
// through the cursor moves back, and from the head that leaves no cursor: {1, 2, 3} at 2 ends on 3
// the first way and on 1 the second.
TEST(List, RemovalMovesTheCursorToANeighbour) {
    // When by_cursor is set, removed only documents the case and is not passed on. A cursor_after
    // of 0 means no cursor.
    struct Case {
        Values start;
        intptr_t cursor_on;
        bool by_cursor;
        intptr_t removed;
        Values rest;
        intptr_t cursor_after;
    };
    for (const Case& c : {
             Case{{1, 2, 3}, 3, false, 3, {1, 2}, 2}, // the tail: back to the new tail
             Case{{1, 2, 3}, 1, false, 1, {2, 3}, 2}, // the head: on to the new head
             Case{{1, 2, 3}, 2, false, 2, {1, 3}, 3},
             Case{{1, 2, 3}, 1, false, 2, {1, 3}, 1}, // elsewhere: the cursor stays
             Case{{1, 2, 3}, 2, true, 2, {1, 3}, 1},  // remove_current: back
             Case{{1, 2, 3}, 1, true, 1, {2, 3}, 0},
             Case{{7}, 7, false, 7, {}, 0},
         }) {
        List* l = list_of(c.start);
        ASSERT_EQ(list_find(l, item(c.cursor_on)), 1);
        // Removal returns 0 on success and 1 when nothing was removed, the reverse of list_find.
        EXPECT_EQ(c.by_cursor ? list_remove_current(l) : list_remove(l, item(c.removed)), 0);
        EXPECT_EQ(contents(l), c.rest);
        EXPECT_EQ(current(l), c.cursor_after);
        list_free(&l);
    }
    List* l = list_of({1});
    EXPECT_EQ(list_remove(l, item(5)), 1);
    l->cursor = nullptr;
    EXPECT_EQ(list_remove_current(l), 1);
    list_free(&l);
}

// A move returns 1 if there was a current element to leave, even when it steps off the end; only
// the next call returns 0. Positions count from 1: -3 is taken as the first, and 4 in a list of
// three clears the cursor.
TEST(List, CursorMovesAndEnds) {
    List* l = list_of({1, 2, 3});
    list_last(l);
    EXPECT_EQ(list_next(l), 1);
    EXPECT_EQ(l->cursor, nullptr);
    EXPECT_EQ(list_next(l), 0);
    EXPECT_EQ(list_prev(l), 0);
    list_goto(l, 2);
    EXPECT_EQ(current(l), 2);
    EXPECT_EQ(list_prev(l), 1);
    EXPECT_EQ(current(l), 1);
    EXPECT_EQ(list_prev(l), 1);
    EXPECT_EQ(l->cursor, nullptr);
    list_goto(l, -3);
    EXPECT_EQ(current(l), 1);
    list_goto(l, 4);
    EXPECT_EQ(l->cursor, nullptr);
    EXPECT_EQ(list_set_current(l, item(9)), nullptr);
    list_first(l);
    // Replaces the element in place and hands back the old one, so the list now holds 9, 2, 3. The
    // failed search below must leave the cursor on 9.
    EXPECT_EQ(value(list_set_current(l, item(9))), 1);
    EXPECT_EQ(list_current_equals(l, item(9)), 1);
    EXPECT_EQ(list_find(l, item(42)), 0);
    EXPECT_EQ(current(l), 9);
    list_free(&l);
}

TEST(List, RemoveAllCountMatchingAndEmpty) {
    List* l = list_of({4, 1, 4, 4});
    EXPECT_EQ(list_count_matching(l, item(4)), 3);
    // Returns 0 if at least one element went, and 1 if none matched, as the second call shows.
    EXPECT_EQ(list_remove_all(l, item(4)), 0);
    EXPECT_EQ(list_remove_all(l, item(4)), 1);
    EXPECT_EQ(contents(l), Values{1});
    EXPECT_EQ(list_is_empty(l), 0);
    list_remove(l, item(1));
    EXPECT_EQ(list_is_empty(l), 1);
    EXPECT_EQ(contents(l), Values{});
    list_free(&l);
}

TEST(List, EqualDupAndConcat) {
    List* a = list_of({1, 2, 3});
    List* b = list_of({1, 2, 3});
    List* longer = list_of({1, 2, 3, 4});
    EXPECT_EQ(list_equal(a, b), 1);
    EXPECT_EQ(list_equal(a, a), 1);
    // Both orders are tried because a walk that stops at the end of one list would take a prefix
    // for an equal list.
    EXPECT_EQ(list_equal(a, longer), 0);
    EXPECT_EQ(list_equal(longer, a), 0);
    EXPECT_EQ(list_equal(a, nullptr), 0);

    List* d = list_dup(a);
    EXPECT_EQ(list_equal(a, d), 1);
    EXPECT_EQ(list_dup(nullptr), nullptr);

    List* u = list_of({2, 5}, 1);
    EXPECT_EQ(list_concat(u, b), u); // b is freed; 2 is refused
    EXPECT_EQ(contents(u), (Values{2, 5, 1, 3}));
    // Joining a list to itself must change nothing; freeing the second argument as usual would
    // destroy the result.
    EXPECT_EQ(list_concat(u, u), u);
    EXPECT_EQ(contents(u), (Values{2, 5, 1, 3}));
    // b is left out because list_concat has already freed it.
    for (List** l : {&a, &d, &u, &longer}) list_free(l);
}

void* refuse_copy(void*) {
    return nullptr;
}

TEST(ListDeath, DupWithAFailingCopyIsFatal) {
    // The fourth argument is the copy callback. The exit happens in a child process, so the
    // parent's list survives and is freed here.
    List* l = list_new(0, nullptr, nullptr, refuse_copy);
    list_append(l, item(1));
    EXPECT_EXIT(list_dup(l), testing::ExitedWithCode(2), "Insufficient memory allocation\\.");
    list_free(&l);
}

// Containers are never optional: a null one is the caller's fault, not an empty list.
TEST(ListDeath, NullContainersAreFatal) {
    // Each call ends its process, so each one gets a child of its own in the loop below.
    void (*const operations[])() = {
        [] { list_append(nullptr, item(1)); },
        [] { list_first(nullptr); },
        [] { list_count(nullptr); },
        [] { list_concat(list_new(0, nullptr, nullptr, nullptr), nullptr); },
        [] { dlist_insert(nullptr, item(1)); },
        [] { dlist_remove_current(nullptr); },
        [] { dlist_find_last(nullptr, item(1)); },
        [] { stack_push(nullptr, item(1)); },
        [] { stack_pop(nullptr); },
        [] { stack_first(nullptr); },
    };
    for (auto operation : operations)
        EXPECT_EXIT(operation(), testing::ExitedWithCode(2), "Attempt to handle null pointer\\.");
}

TEST(DListDeath, DupWithAFailingCopyIsFatal) {
    DList* l = dlist_new(0, nullptr, nullptr, refuse_copy);
    dlist_append(l, item(1));
    EXPECT_EXIT(dlist_dup(l), testing::ExitedWithCode(2), "Insufficient memory allocation\\.");
    // The light copy succeeds although the copy callback refuses, so it shares the elements
    // instead of copying them.
    DList* shared = dlist_light_dup(l);
    EXPECT_EQ(dlist_count(shared), 1);
    dlist_free(&shared);
    dlist_free(&l);
}

} // namespace
} // namespace fen
