/*
 * Checks a singly linked list that keeps head, tail and count along with a cursor and the cell
 * before it. Most tests store small integers as elements through item and read them back with
 * value, while contents walks the links and verifies tail and count after a change. The insert,
 * step and goto calls act on the cursor that earlier calls left behind, so the order of calls
 * within a test matters. Equality, order and uniqueness are settings of the list that slist_add
 * obeys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/slist.h"
#include "word_items.h"

namespace fen {
namespace {

using test::item;
using test::value;

// Strict comparison: equal values are not less, which decides where an equal element is inserted.
int less(const void* a, const void* b) {
    return value(a) < value(b);
}

int same_value(const void* a, const void* b) {
    return value(a) == value(b);
}

// The elements in link order, checking count and tail on the way.
std::vector<intptr_t> contents(const SList* l) {
    std::vector<intptr_t> out;
    const SListCell* last = nullptr;
    for (const SListCell* c = l->head; c; c = c->next) {
        out.push_back(value(c->element));
        last = c;
    }
    // For an empty list last is still null, so the tail has to be null too.
    EXPECT_EQ(l->tail, last);
    EXPECT_EQ(l->count, static_cast<int32_t>(out.size()));
    return out;
}

// Builds with plain appends before any order or uniqueness is set, so the values keep the order
// given.
SList* list_of(std::initializer_list<intptr_t> values, EqualFn equal = same_value) {
    SList* l = slist_new(equal);
    for (intptr_t v : values) slist_append(l, item(v));
    return l;
}

using Values = std::vector<intptr_t>;

TEST(SList, OrderedAddInsertsAtTheFirstElementNotBefore) {
    struct Case {
        intptr_t added;
        int32_t position;
        Values result;
    };
    // Positions count from 1. Adding 4 passes 1 and 3 and stops at 5, giving position 3. Adding 9
    // finds nothing to stop at and becomes the fourth element. Adding 3 lands ahead of the 3
    // already there, at position 2.
    for (const Case& c :
         {Case{4, 3, {1, 3, 4, 5}}, Case{0, 1, {0, 1, 3, 5}}, Case{9, 4, {1, 3, 5, 9}}, Case{3, 2, {1, 3, 3, 5}}}) {
        SList* l = list_of({1, 3, 5});
        slist_set_order(l, less);
        EXPECT_EQ(slist_add(l, item(c.added)), c.position) << c.added;
        EXPECT_EQ(contents(l), c.result) << c.added;
        EXPECT_EQ(value(l->cursor->element), c.added);
        // before-cursor is right: inserting before the cursor lands just ahead of the new element.
        slist_insert_before(l, item(100));
        // 100 takes over the position that the added element was given, which has moved one place
        // on.
        EXPECT_EQ(slist_index_of(l, item(100)), c.position);
        slist_free(l);
    }
}

TEST(SList, UniqueListRefusesEqualElementsWithoutTouchingTheCursor) {
    // With no order slist_add appends, and with less it inserts in sequence. Uniqueness has to
    // hold on both paths.
    for (OrderFn order : {static_cast<OrderFn>(nullptr), static_cast<OrderFn>(less)}) {
        SList* l = list_of({1, 3, 5});
        slist_set_unique(l);
        slist_set_order(l, order);
        // Puts the cursor on 3 so that a refused add can be seen to leave it, and the cell before
        // it, alone.
        slist_goto(l, 2);
        EXPECT_EQ(slist_add(l, item(5)), -1);
        EXPECT_EQ(slist_count(l), 3);
        EXPECT_EQ(value(l->cursor->element), 3);
        EXPECT_EQ(value(l->before_cursor->element), 1);
        // In order, 4 goes ahead of 5 at position 3. Without an order it is appended at position
        // 4.
        EXPECT_EQ(slist_add(l, item(4)), order ? 3 : 4);
        slist_free(l);
    }
}

TEST(SList, CursorWalkAndPositions) {
    SList* l = list_of({10, 20, 30});
    EXPECT_EQ(value(slist_first(l)), 10);
    EXPECT_EQ(value(slist_next(l)), 20);
    EXPECT_EQ(value(slist_next(l)), 30);
    EXPECT_EQ(slist_next(l), nullptr);
    EXPECT_EQ(slist_next(l), nullptr); // no cursor: stays at the end

    // Position 0 is taken as the first element, the same as 1.
    EXPECT_EQ(value(slist_goto(l, 0)), 10);
    EXPECT_EQ(value(slist_goto(l, 1)), 10);
    EXPECT_EQ(value(slist_goto(l, 2)), 20);
    // A goto that fails returns null and leaves the cursor where it was, here on 20. The search
    // for 99 below does likewise.
    EXPECT_EQ(slist_goto(l, 4), nullptr);
    EXPECT_EQ(value(l->cursor->element), 20);
    EXPECT_EQ(value(slist_goto_element(l, item(30))), 30);
    EXPECT_EQ(value(l->before_cursor->element), 20);
    EXPECT_EQ(slist_goto_element(l, item(99)), nullptr);
    EXPECT_EQ(value(l->cursor->element), 30);

    // Unlike slist_goto, slist_nth does not accept 0 as the first position.
    EXPECT_EQ(slist_nth(l, 0), nullptr);
    EXPECT_EQ(value(slist_nth(l, 3)), 30);
    EXPECT_EQ(slist_nth(l, 4), nullptr);
    EXPECT_EQ(slist_index_of(l, item(20)), 2);
    // 0 can mean "not found" because real positions start at 1.
    EXPECT_EQ(slist_index_of(l, item(99)), 0);
    EXPECT_EQ(slist_contains(l, item(30)), 1);
    EXPECT_EQ(slist_first(nullptr), nullptr);
    EXPECT_EQ(slist_count(nullptr), 0);
    slist_free(l);
}

TEST(SList, InsertionsAroundTheCursor) {
    SList* l = list_of({1, 2});
    slist_first(l);
    // The cursor is on the first cell, so there is no cell before it to link from and the head
    // itself has to change.
    slist_insert_before(l, item(0)); // at the head
    slist_goto(l, 3);
    // The cursor is on the last cell, so the tail has to move to the new one. The tail check in
    // contents would catch a stale pointer.
    slist_insert_after(l, item(3)); // after the tail
    EXPECT_EQ(contents(l), (Values{0, 1, 2, 3}));
    slist_goto(l, 2);
    // An inserted element becomes the cursor. 15 goes after 1, and 12 then goes before 15, giving
    // 1 12 15. Had the cursor stayed on 1, the 12 would come ahead of 1.
    slist_insert_after(l, item(15));
    slist_insert_before(l, item(12));
    EXPECT_EQ(contents(l), (Values{0, 1, 12, 15, 2, 3}));
    // The new head is now the cursor, so nothing precedes it and the next step gives 0.
    slist_prepend(l, item(-1));
    EXPECT_EQ(l->before_cursor, nullptr);
    EXPECT_EQ(value(slist_next(l)), 0);
    slist_free(l);
}

TEST(SList, InsertionsWithoutACursorAppend) {
    SList* l = list_of({1, 2});
    slist_first(l);
    // Runs the cursor off the end, so that the list has elements but no current one.
    while (slist_next(l)) {
    }
    slist_insert_before(l, item(3));
    EXPECT_EQ(contents(l), (Values{1, 2, 3}));
    // A removal drops the cursor, which puts the list back in the state where both kinds of
    // insertion append.
    slist_remove(l, item(1)); // cursor nowhere
    slist_insert_before(l, item(4));
    slist_remove(l, item(2));
    slist_insert_after(l, item(5));
    EXPECT_EQ(contents(l), (Values{3, 4, 5}));
    // An element appended this way becomes the cursor as well, with the cell before it set to
    // match.
    EXPECT_EQ(value(l->cursor->element), 5);
    EXPECT_EQ(value(l->before_cursor->element), 4);

    // With neither cursor nor cells, the new cell has to become both head and tail.
    SList* empty = slist_new(nullptr);
    slist_insert_before(empty, item(7));
    EXPECT_EQ(contents(empty), (Values{7}));
    slist_free(empty);
    slist_free(l);
}

TEST(SList, RemovalKeepsTheTailAndForgetsTheCursor) {
    SList* l = list_of({1, 2, 3, 2});
    slist_first(l);
    // One call removes one match, the first, and returns its former position. The second 2 has
    // moved up from position 4 to 3 by the next call.
    EXPECT_EQ(slist_remove(l, item(2)), 2);
    EXPECT_EQ(l->cursor, nullptr);
    EXPECT_EQ(slist_remove(l, item(2)), 3); // the tail
    EXPECT_EQ(slist_remove(l, item(9)), 0);
    // The old tail cell was just removed, so this append works only if the tail was moved back to
    // 3.
    slist_append(l, item(4));
    EXPECT_EQ(contents(l), (Values{1, 3, 4}));
    // Each of these removes the head, until head and tail are both null and the next append has to
    // start the list afresh.
    EXPECT_EQ(slist_remove(l, item(1)), 1);
    EXPECT_EQ(slist_remove(l, item(3)), 1);
    EXPECT_EQ(slist_remove(l, item(4)), 1);
    EXPECT_EQ(contents(l), Values{});
    slist_append(l, item(5));
    EXPECT_EQ(contents(l), Values{5});
    slist_free(l);
}

// The destroy callback receives the element and no context, so the sum is kept outside it and
// reset before use.
intptr_t destroyed_sum = 0;
void sum_destroyed(void* e) {
    destroyed_sum += value(e);
}
int is_even(const void* e) {
    return value(e) % 2 == 0;
}

TEST(SList, RemoveIfDestroysMatchesAndKeepsTheLastRemainingAsTail) {
    // Matches stand at the head, in the middle and side by side at the end. The sum of 2, 4, 6 and
    // 8 is 20, which shows that each was destroyed once.
    SList* l = list_of({2, 1, 4, 3, 6, 8});
    destroyed_sum = 0;
    EXPECT_EQ(slist_remove_if(l, is_even, sum_destroyed), 4);
    EXPECT_EQ(destroyed_sum, 20);
    EXPECT_EQ(contents(l), (Values{1, 3}));
    // The last cells were removed, so the append has to attach to 3.
    slist_append(l, item(5));
    EXPECT_EQ(contents(l), (Values{1, 3, 5}));
    EXPECT_EQ(slist_remove_if(l, cb_false, nullptr), 0);
    slist_free(l);
}

TEST(SList, RemoveAllOf) {
    SList* l = list_of({1, 2, 3, 4});
    SList* other = list_of({4, 9, 1});
    // 9 is not in the list and is passed over, and the order of the second list does not matter.
    slist_remove_all_of(l, other);
    EXPECT_EQ(contents(l), (Values{2, 3}));
    // The list is its own second argument, so the cells being read are the ones being removed, and
    // it still has to end up empty.
    slist_remove_all_of(l, l);
    EXPECT_EQ(contents(l), Values{});
    slist_free(other);
    slist_free(l);
}

// The tag records the original position, which tells records with equal keys apart.
struct Keyed {
    intptr_t key;
    int tag;
};
int key_less(const void* a, const void* b) {
    return static_cast<const Keyed*>(a)->key < static_cast<const Keyed*>(b)->key;
}

TEST(SList, SortIsAStableMergeSortForEverySize) {
    SList* empty = slist_new(nullptr);
    slist_sort(empty, key_less);
    EXPECT_EQ(contents(empty), Values{});
    slist_free(empty);

    // The sizes take in the powers of two up to 32 and their neighbours, so merges meet runs of
    // equal and of unequal length.
    for (int n = 1; n <= 33; ++n) {
        std::vector<Keyed> records;
        // The keys run 0, 4, 3, 2, 1 and then repeat, so from six records on there are equal keys
        // whose order must be kept.
        for (int i = 0; i < n; ++i) records.push_back({(i * 7919) % 5, i});
        SList* l = slist_new(nullptr);
        // The list holds addresses into records, which is not resized afterwards. The expected
        // vector is a copy, so results are compared by tag and not by address.
        for (Keyed& r : records) slist_append(l, &r);
        slist_sort(l, key_less);
        std::vector<Keyed> expected = records;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        int i = 0;
        for (const SListCell* c = l->head; c; c = c->next, ++i) {
            EXPECT_EQ(static_cast<const Keyed*>(c->element)->tag, expected[i].tag) << "n=" << n;
        }
        EXPECT_EQ(i, n);
        EXPECT_EQ(l->cursor, nullptr);
        // Sorting relinks the cells, and whichever ends up last must have its link cleared or a
        // walk would run on.
        EXPECT_EQ(l->tail->next, nullptr);
        EXPECT_EQ(static_cast<const Keyed*>(l->tail->element)->tag, expected.back().tag);
        slist_free(l);
    }
}

struct Named {
    const char* name;
};

TEST(SList, FindByEqualityAndByName) {
    // An array gives this "beta" a different address from the literal, so the match has to compare
    // characters.
    char buffer[] = "beta";
    Named a{"alpha"}, b{"beta"}, none{nullptr};
    SList* l = slist_new(slist_equal_names);
    slist_append(l, &a);
    // Stands ahead of b, so the search for "beta" has to get past a record without a name.
    slist_append(l, &none);
    slist_append(l, &b);
    slist_first(l);
    Named probe{buffer};
    EXPECT_EQ(slist_find(l, &probe), &b);
    EXPECT_EQ(value(l->cursor->element), value(&a)); // find leaves the cursor
    EXPECT_EQ(slist_find_name(l, "alpha"), &a);
    EXPECT_EQ(slist_find_name(l, "gamma"), nullptr);
    // A null name is a valid key and finds the record whose name is null.
    EXPECT_EQ(slist_find_name(l, nullptr), &none);

    // The copy has its own cells but points to the same elements, and it takes over the equality
    // function.
    SList* copy = slist_copy(l);
    EXPECT_EQ(copy->equal, slist_equal_names);
    EXPECT_EQ(slist_count(copy), 3);
    EXPECT_EQ(slist_nth(copy, 3), &b);
    slist_free(copy);
    copy = slist_copy(nullptr);
    EXPECT_EQ(slist_count(copy), 0);
    slist_free(copy);
    slist_free(l);
}

TEST(SList, FreeAllDestroysEveryElementClearKeepsSettings) {
    SList* l = slist_new(nullptr);
    slist_set_unique(l);
    for (int i = 1; i <= 3; ++i) slist_append(l, item(i));
    slist_clear(l);
    EXPECT_EQ(l->unique, 1);
    EXPECT_EQ(contents(l), Values{});
    // The list was cleared first, so just these two heap blocks reach the default destructor.
    slist_append(l, std::malloc(8));
    slist_append(l, strdup("x"));
    slist_free_all(l); // the default destructor frees them
    slist_free(nullptr);
    slist_free_all(nullptr);
}

} // namespace
} // namespace fen
