/*
 * Checks the DList functions by running short scripts of calls and comparing the whole list and
 * its cursor after them. Most lists hold integers wrapped by item() and have null callbacks; one
 * test uses heap strings with real callbacks, so that copying and releasing can be observed.
 * Contents are read through a helper that also verifies the links, so a broken back link fails a
 * test even when the forward order is right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/dlist.h"
#include "word_items.h"

namespace fen {
namespace {

using test::item;
using test::value;

using Values = std::vector<intptr_t>;

// Walks both ways so that broken back links show.
Values contents(const DList* l) {
    Values forward, backward;
    const DListNode* prev = nullptr;
    // prev trails n by one node, so the head must have a null back link. On an empty list the loop
    // does not run and tail must then be null too.
    for (const DListNode* n = l->head; n; prev = n, n = n->next) {
        EXPECT_EQ(n->prev, prev);
        forward.push_back(value(n->element));
    }
    EXPECT_EQ(l->tail, prev);
    // Inserting at the front turns the tail-to-head walk into head-to-tail order, so both vectors
    // can be compared directly.
    for (const DListNode* n = l->tail; n; n = n->prev) backward.insert(backward.begin(), value(n->element));
    EXPECT_EQ(forward, backward);
    return forward;
}

// The results of dlist_append are ignored: with unique set, a repeated value would be missing from
// the list without a failure here.
DList* dlist_of(Values values, int16_t unique = 0) {
    DList* l = dlist_new(unique, nullptr, nullptr, nullptr);
    for (intptr_t v : values) dlist_append(l, item(v));
    return l;
}

// Yields 0 for a null cursor as well as for an element 0, so tests that expect no cursor compare
// l->cursor itself.
intptr_t current(const DList* l) {
    return l->cursor ? value(l->cursor->element) : 0;
}

TEST(DList, AppendAtCursorGoesBeforeTheCursorNode) {
    DList* l = dlist_of({1, 2});
    dlist_last(l);
    EXPECT_EQ(dlist_append_cursor(l, item(9)), 1);
    EXPECT_EQ(contents(l), (Values{1, 9, 2}));
    EXPECT_EQ(current(l), 9);
    dlist_first(l);
    EXPECT_EQ(dlist_append_cursor(l, item(0)), 1);
    EXPECT_EQ(contents(l), (Values{0, 1, 9, 2}));
    // Without a cursor the element goes to the end, and the cursor then points at it.
    l->cursor = nullptr;
    EXPECT_EQ(dlist_append_cursor(l, item(5)), 1);
    EXPECT_EQ(current(l), 5);
    EXPECT_EQ(contents(l), (Values{0, 1, 9, 2, 5}));
    dlist_free(&l);
    EXPECT_EQ(l, nullptr);
}

TEST(DList, UniqueModeRefusesAndPointsAtTheEqualElement) {
    DList* l = dlist_of({1, 2, 3}, 1);
    EXPECT_EQ(dlist_append(l, item(2)), 0);
    EXPECT_EQ(current(l), 2);
    EXPECT_EQ(dlist_insert(l, item(3)), 0);
    EXPECT_EQ(current(l), 3);
    EXPECT_EQ(dlist_append_cursor(l, item(1)), 0);
    EXPECT_EQ(current(l), 1);
    // A successful insert leaves the cursor alone: it still stands on 1, where the refused call
    // before put it.
    EXPECT_EQ(dlist_insert(l, item(0)), 1);
    EXPECT_EQ(current(l), 1);
    EXPECT_EQ(contents(l), (Values{0, 1, 2, 3}));
    dlist_free(&l);
}

TEST(DList, RemovalsKeepBothLinksAndMoveTheCursor) {
    DList* l = dlist_of({1, 2, 3, 4});
    dlist_last(l);
    EXPECT_EQ(dlist_remove(l, item(4)), 0);
    EXPECT_EQ(current(l), 3);
    dlist_first(l);
    EXPECT_EQ(dlist_remove(l, item(1)), 0);
    EXPECT_EQ(current(l), 2);
    // A value that is not in the list gives 1, while a removal gives 0. The list is now {2, 3}.
    EXPECT_EQ(dlist_remove(l, item(8)), 1);
    dlist_last(l);
    EXPECT_EQ(dlist_remove_current(l), 0);
    EXPECT_EQ(current(l), 2);
    // Removing the only node left must clear the cursor, and the next call then reports 1. The
    // append further down shows that head and tail work again after emptying.
    EXPECT_EQ(dlist_remove_current(l), 0);
    EXPECT_EQ(l->cursor, nullptr);
    EXPECT_EQ(dlist_remove_current(l), 1);
    EXPECT_EQ(dlist_is_empty(l), 1);
    EXPECT_EQ(contents(l), Values{});
    dlist_append(l, item(6));
    EXPECT_EQ(contents(l), Values{6});
    dlist_free(&l);
}

TEST(DList, FindLastSearchesFromTheTail) {
    DList* l = dlist_of({5, 6, 5, 7});
    EXPECT_EQ(dlist_find_last(l, item(5)), 1);
    EXPECT_EQ(l->cursor, l->head->next->next);
    // A failed search keeps the cursor on the third node, whereas searching for null succeeds and
    // clears it.
    EXPECT_EQ(dlist_find_last(l, item(9)), 0);
    EXPECT_EQ(l->cursor, l->head->next->next);
    EXPECT_EQ(dlist_find_last(l, nullptr), 1);
    EXPECT_EQ(l->cursor, nullptr);
    EXPECT_EQ(dlist_count_matching(l, item(5)), 2);
    EXPECT_EQ(dlist_remove_all(l, item(5)), 0);
    EXPECT_EQ(dlist_remove_all(l, item(5)), 1);
    EXPECT_EQ(contents(l), (Values{6, 7}));
    EXPECT_EQ(dlist_count(l), 2);
    dlist_free(&l);
}

int released = 0;
// Receives the address of the element slot rather than the element, hence the dereference before
// free.
void release_text(void** slot) {
    ++released;
    std::free(*slot);
}
void* copy_text(void* text) {
    return strdup(static_cast<const char*>(text));
}
// Returns nonzero for equal texts, the reverse of strcmp's own result.
int same_text(const void* a, const void* b) {
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0;
}

TEST(DList, DupCopiesLightDupShares) {
    DList* l = dlist_new(1, release_text, same_text, copy_text);
    dlist_append(l, strdup("a"));
    dlist_append(l, strdup("b"));
    DList* copy = dlist_dup(l);
    DList* light = dlist_light_dup(l);
    EXPECT_EQ(dlist_equal(l, copy), 1);
    EXPECT_EQ(dlist_equal(l, light), 1);
    EXPECT_EQ(copy->cursor, copy->head);
    EXPECT_NE(copy->head->element, l->head->element);
    EXPECT_EQ(light->head->element, l->head->element);
    EXPECT_EQ(light->release, cb_noop);
    EXPECT_EQ(light->copy, cb_identity);
    EXPECT_EQ(light->equal, same_text);
    EXPECT_EQ(dlist_dup(nullptr), nullptr);
    EXPECT_EQ(dlist_light_dup(nullptr), nullptr);

    // Freeing the light copy releases nothing because l still owns the shared texts. The count
    // then runs 1 for "a" removed from copy, 2 for its "b", and 4 after both texts of l.
    released = 0;
    dlist_free(&light);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(dlist_remove(copy, "a"), 0);
    EXPECT_EQ(released, 1);
    dlist_free(&copy);
    dlist_free(&l);
    EXPECT_EQ(released, 4);
}

TEST(DList, ConcatAndEqual) {
    DList* a = dlist_of({1, 2}, 1);
    DList* b = dlist_of({2, 3});
    DList* longer = dlist_of({1, 2, 3, 4});
    EXPECT_EQ(dlist_concat(a, b), a);
    EXPECT_EQ(contents(a), (Values{1, 2, 3}));
    // Joining a list to itself must end and change nothing.
    EXPECT_EQ(dlist_concat(a, a), a);
    EXPECT_EQ(contents(a), (Values{1, 2, 3}));
    EXPECT_EQ(dlist_equal(a, longer), 0);
    EXPECT_EQ(dlist_equal(longer, a), 0);
    EXPECT_EQ(dlist_equal(nullptr, a), 0);
    dlist_remove(longer, item(4));
    EXPECT_EQ(dlist_equal(a, longer), 1);
    dlist_first(a);
    // The return value is the element that was replaced, here 1.
    EXPECT_EQ(dlist_set_current(a, item(8)), item(1));
    EXPECT_EQ(dlist_current_equals(a, item(8)), 1);
    dlist_free(&a);
    dlist_free(&longer);
}

} // namespace
} // namespace fen
