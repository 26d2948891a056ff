/*
 * Checks a dictionary from byte strings to pointers, kept as a tree: the first byte of a key picks
 * a bucket, and each further byte a node among siblings. A node may exist without a value, as the
 * prefix of a longer key. The dictionary's own address means "no value" throughout: lookups return
 * it for a missing key, and a walk callback returns it to drop an entry. Removed values go to the
 * release function given to dico_new, which the tests count in a global that they set to zero
 * first.
 */
#include "support/dico.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fen {
namespace {

// Small numbers serve as values; the tests compare them but never follow them as pointers.
void* word(intptr_t n) {
    return reinterpret_cast<void*>(n);
}

int released;
void count_release(void** slot) {
    ++released;
    *slot = nullptr;
}

TEST(Dico, AppendGetSet) {
    Dico* d = dico_new(nullptr);
    // Appending returns 1 for a new key. For one that already has a value it returns 0 and keeps
    // the old value, so "ab" stays 1 below.
    EXPECT_EQ(dico_append(d, "ab", word(1)), 1);
    EXPECT_EQ(dico_append(d, "abc", word(2)), 1);
    EXPECT_EQ(dico_append(d, "ab", word(3)), 0);
    EXPECT_EQ(dico_get(d, "ab"), word(1));
    EXPECT_EQ(dico_get(d, "abc"), word(2));
    EXPECT_EQ(dico_get(d, "a"), d);
    EXPECT_EQ(dico_get(d, "abcd"), d);
    EXPECT_EQ(dico_get(d, "b"), d);
    EXPECT_EQ(dico_contains(d, "a"), 0);
    // "a" has a node, as the prefix of "ab", but no value.
    EXPECT_NE(dico_find_node(d, "a"), nullptr);
    // Setting needs an existing node, with or without a value, and returns 0 when it finds one.
    // For "x" there is none, so it returns 1 and adds nothing.
    EXPECT_EQ(dico_set(d, "a", word(5)), 0);
    EXPECT_EQ(dico_get(d, "a"), word(5));
    EXPECT_EQ(dico_contains(d, "a"), 1);
    EXPECT_EQ(dico_set(d, "x", word(6)), 1);
    EXPECT_EQ(dico_contains(d, "x"), 0);

    // The empty key has no first byte to pick a bucket with, so nothing is stored.
    EXPECT_EQ(dico_append(d, "", word(7)), 0);
    EXPECT_EQ(dico_get(d, ""), d);
    EXPECT_EQ(dico_find_node(d, ""), nullptr);
    dico_free(&d);
    EXPECT_EQ(d, nullptr);
}

TEST(Dico, RemoveFreesOnlyTheBranchOfTheKey) {
    released = 0;
    Dico* d = dico_new(count_release);
    dico_append(d, "ab", word(1));
    dico_append(d, "abc", word(2));
    // Removal returns 1 when the key has no value, whether its node exists ("a") or not ("abcd").
    EXPECT_EQ(dico_remove(d, "a"), 1);
    EXPECT_EQ(dico_remove(d, "abcd"), 1);
    EXPECT_EQ(dico_remove(d, "ab"), 0);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(dico_get(d, "ab"), d);
    // The node of "ab" stays because "abc" hangs below it; once "abc" goes too, the whole branch
    // is freed up to the bucket.
    EXPECT_NE(dico_find_node(d, "ab"), nullptr);
    EXPECT_EQ(dico_get(d, "abc"), word(2));
    EXPECT_EQ(dico_remove(d, "ab"), 1);
    EXPECT_EQ(dico_remove(d, "abc"), 0);
    EXPECT_EQ(d->buckets[static_cast<unsigned char>('a')], nullptr);

    // Siblings, a value on the path and other branches survive.
    dico_append(d, "ab", word(1));
    dico_append(d, "ac", word(2));
    dico_append(d, "acde", word(3));
    dico_append(d, "ad", word(4));
    // Only the nodes for "d" and "e" go: freeing stops at "ac", which still has a value.
    EXPECT_EQ(dico_remove(d, "acde"), 0);
    EXPECT_EQ(dico_find_node(d, "acd"), nullptr);
    EXPECT_EQ(dico_remove(d, "ac"), 0);
    EXPECT_EQ(dico_find_node(d, "ac"), nullptr);
    EXPECT_EQ(dico_get(d, "ab"), word(1));
    EXPECT_EQ(dico_get(d, "ad"), word(4));
    // Released so far are "ab", "abc", "acde" and "ac"; freeing the dictionary adds the remaining
    // "ab" and "ad", which makes six.
    EXPECT_EQ(released, 4);
    dico_free(&d);
    EXPECT_EQ(released, 6);
}

std::vector<std::string> visited;
// The current key is copied, since it is there only during a walk. Returning the value unchanged
// keeps the entry.
void* record_key(Dico* d, void* value) {
    visited.emplace_back(dico_current_key(d));
    return value;
}

TEST(Dico, WalkOrderIsFirstByteUnsignedThenSignedCharacters) {
    Dico* d = dico_new(nullptr);
    // The byte E9 is 233 as a first byte and so comes after "b", but -23 as a signed character
    // further on, which puts it before "Z" and "b".
    const char* keys[] = {"\xE9t\xE9", "b", "ab", "a", "a\xE9", "aZ", "abc"};
    for (const char* k : keys) dico_append(d, k, word(1));
    visited.clear();
    EXPECT_EQ(dico_current_key(d), nullptr);
    EXPECT_EQ(dico_walk(d, record_key), 0);
    EXPECT_EQ(dico_current_key(d), nullptr);
    const std::vector<std::string> expected = {"a", "a\xE9", "aZ", "ab", "abc", "b", "\xE9t\xE9"};
    EXPECT_EQ(visited, expected);
    dico_free(&d);
}

void* double_even_drop_odd(Dico* d, void* value) {
    intptr_t n = reinterpret_cast<intptr_t>(value);
    return n % 2 ? static_cast<void*>(d) : word(2 * n);
}

void* drop_all(Dico* d, void*) {
    return d;
}

TEST(Dico, WalkReplacesAndDropsValues) {
    released = 0;
    Dico* d = dico_new(count_release);
    dico_append(d, "a", word(1));
    dico_append(d, "ab", word(2));
    dico_append(d, "abc", word(3));
    dico_append(d, "b", word(5));
    dico_append(d, "bc", word(4));
    // The walk returns how many entries were dropped: 1, 3 and 5. Only those are released; 2 and 4
    // are replaced by 4 and 8 without a release.
    EXPECT_EQ(dico_walk(d, double_even_drop_odd), 3);
    EXPECT_EQ(released, 3);
    EXPECT_EQ(dico_get(d, "ab"), word(4));
    EXPECT_EQ(dico_get(d, "bc"), word(8));
    EXPECT_EQ(dico_find_node(d, "abc"), nullptr);
    EXPECT_EQ(dico_append(d, "abc", word(9)), 1);

    EXPECT_EQ(dico_walk(d, drop_all), 3);
    for (DicoNode* bucket : d->buckets) EXPECT_EQ(bucket, nullptr);
    EXPECT_EQ(dico_walk(d, drop_all), 0);
    dico_free(&d);
}

void* drop_odd(Dico* d, void* value) {
    return reinterpret_cast<intptr_t>(value) % 2 ? static_cast<void*>(d) : value;
}

TEST(Dico, WalkFreesOnlyEmptyNodesAtTheEndOfTheirChain) {
    Dico* d = dico_new(nullptr);
    dico_append(d, "a", word(2));
    dico_append(d, "ab", word(1)); // emptied, but "ac" follows it: the node stays
    dico_append(d, "ac", word(4));
    dico_append(d, "ad", word(3)); // emptied and last: freed
    dico_append(d, "e", word(2));
    dico_append(d, "ef", word(3)); // "ef" and "eg" both emptied: both freed
    dico_append(d, "eg", word(5));
    // The nodes of one level form a chain, and an empty one is freed only if no sibling is left
    // behind it. Four values go, but the node of "ab" remains and can be given a value again by
    // dico_set.
    EXPECT_EQ(dico_walk(d, drop_odd), 4);
    EXPECT_NE(dico_find_node(d, "ab"), nullptr);
    EXPECT_EQ(dico_get(d, "ab"), d);
    EXPECT_EQ(dico_find_node(d, "ad"), nullptr);
    EXPECT_EQ(dico_find_node(d, "ef"), nullptr);
    EXPECT_EQ(dico_find_node(d, "eg"), nullptr);
    EXPECT_EQ(dico_find_node(d, "e")->child, nullptr);
    EXPECT_EQ(dico_set(d, "ab", word(6)), 0);
    EXPECT_EQ(dico_get(d, "ab"), word(6));
    EXPECT_EQ(dico_get(d, "ac"), word(4));
    dico_free(&d);
}

int printed;
void count_print(void*) {
    ++printed;
}

TEST(Dico, DumpPrintsEveryKeyWhateverItsLength) {
    Dico* d = dico_new(nullptr);
    // The key is long enough to overrun a line buffer of ordinary size.
    std::string long_key(3000, 'k');
    dico_append(d, "x", word(7));
    dico_append(d, long_key.c_str(), word(42));
    printed = 0;
    testing::internal::CaptureStdout();
    dico_dump(d, count_print);
    std::string out = testing::internal::GetCapturedStdout();
    // The callback only counts, so all of this text comes from dico_dump itself, in walk order:
    // "k" before "x".
    EXPECT_EQ(out, long_key + " -> 42\nx -> 7\n");
    EXPECT_EQ(printed, 2);
    dico_free(&d);
}

TEST(DicoDeathTest, NullArgumentsAreFatal) {
    Dico* d = dico_new(nullptr);
    // Each fatal call ends a child process, so d is still whole here and is freed at the end.
    EXPECT_EXIT(dico_get(nullptr, "a"), testing::ExitedWithCode(2), "Attempt to handle null pointer.");
    EXPECT_EXIT(dico_append(d, nullptr, word(1)), testing::ExitedWithCode(2), "Attempt to handle null pointer.");
    EXPECT_EXIT(dico_remove(d, nullptr), testing::ExitedWithCode(2), "Attempt to handle null pointer.");
    EXPECT_EXIT(dico_walk(nullptr, drop_all), testing::ExitedWithCode(2), "Attempt to handle null pointer.");
    dico_free(&d);
}

} // namespace
} // namespace fen
