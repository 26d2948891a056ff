/*
 * Exercises a chained hash table through its calls, and reads its fields directly where no call
 * shows the state. Values are integers carried in pointers by item() and read back by value(), so
 * a null destructor suits tables that hold nothing else. The hash functions and the table of
 * bucket sizes come first, because the later growth figures (7 to 15, 0 to 1) rest on them.
 * Several tests begin with one bucket or none to force shared chains, growth or the empty-array
 * paths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/htab.h"
#include "support/primes.h"
#include "word_items.h"

namespace fen {
namespace {

using test::item;
using test::value;

// The hash shifts left by four bits and adds the next byte as a signed char: "abc" gives
// (97*16+98)*16+99 = 26499, and the byte 0x80 adds -128. For "\xff" the sum is 0xFFFFFFFF; its top
// nibble is xored in 24 bits lower, giving 0xFFFFFF0F, and then cleared, giving 0x0FFFFF0F.
TEST(HashText, SignedBytesAndFolding) {
    struct Case {
        const char* text;
        uint32_t hash;
    };
    // "abcdefgh" and "\xe9t\xe9" push bits into the top nibble, which is folded back.
    for (const Case& c :
         {Case{"", 0}, Case{"abc", (97u * 16 + 98) * 16 + 99}, Case{"\xff", 0x0FFFFF0Fu}, Case{"a\x80", 97u * 16 - 128},
          Case{"abcdefgh", 0x089ABAA8u}, Case{"\xe9t\xe9", 0x0FFF2FD9u}}) {
        EXPECT_EQ(htab_hash_text(c.text), c.hash) << c.text;
    }
    // An unsigned reading of 0xFF would give 255.
    EXPECT_NE(htab_hash_string("\xff", 7), 255u % 7);
    // A bucket count of zero must answer 0 instead of taking a remainder by zero.
    EXPECT_EQ(htab_hash_string("abc", 0), 0u);
    // The pointer hash drops the lowest address bit before the remainder: 0x1000 becomes 2048, and
    // 2048 % 7 is 4.
    EXPECT_EQ(htab_hash_pointer(item(0x1000), 7), (0x1000u >> 1) % 7);
}

// The next size is strictly larger than the argument, so 7 and 8 both give 15. A negative count
// gives 1, not the zero at the start of the table, and the last size gives 0, which tells the
// caller that no growth is left.
TEST(PrimesTable, SizesAndNextSize) {
    EXPECT_EQ(PrimesTableLength, 31);
    EXPECT_EQ(PrimesTable[0], 0);
    EXPECT_EQ(PrimesTable[30], 1073741789);
    for (int i = 1; i < PrimesTableLength; ++i) EXPECT_LT(PrimesTable[i - 1], PrimesTable[i]);
    EXPECT_EQ(primes_next_size(0), 1);
    EXPECT_EQ(primes_next_size(7), 15);
    EXPECT_EQ(primes_next_size(8), 15);
    EXPECT_EQ(primes_next_size(-5), 1);
    EXPECT_EQ(primes_next_size(1073741789), 0);
}

// Inserting an existing key hides the older entry instead of replacing it. Each remove takes one
// entry, so the values come back as 2, then 1, then null.
TEST(HashTable, DuplicateKeysStackNewestFirst) {
    HashTable* t = htab_new(7);
    htab_insert(t, "k", item(1));
    htab_insert(t, "k", item(2));
    EXPECT_EQ(t->entry_count, 2);
    EXPECT_EQ(value(htab_lookup(t, "k")), 2);
    EXPECT_EQ(value(htab_remove(t, "k")), 2);
    EXPECT_EQ(value(htab_remove(t, "k")), 1);
    EXPECT_EQ(htab_remove(t, "k"), nullptr);
    EXPECT_EQ(htab_contains(t, "k"), 0);
    htab_free(t, nullptr);
}

TEST(HashTable, StringKeysAreCopiedAndMatchedByText) {
    HashTable* t = htab_new(3);
    char key[] = "name";
    const void* stored = htab_insert(t, key, item(5));
    EXPECT_NE(stored, static_cast<const void*>(key));
    EXPECT_STREQ(static_cast<const char*>(stored), "name");
    // The caller's buffer now reads "game". The entry must still answer to "name", which holds
    // only if the table kept its own copy.
    key[0] = 'g';
    EXPECT_EQ(value(htab_lookup(t, "name")), 5);
    EXPECT_EQ(htab_lookup(t, "game"), nullptr);
    // Setting a present key swaps the value and returns the key copy already stored, so pointers
    // to that key stay good.
    EXPECT_EQ(htab_set(t, "name", item(6)), stored);
    EXPECT_EQ(value(htab_lookup(t, stored)), 6);
    // The caller passes the full text hash here, not one already reduced to a bucket index.
    EXPECT_EQ(value(htab_lookup_hashed(t, htab_hash_text("name"), "name")), 6);
    EXPECT_EQ(htab_lookup_hashed(t, htab_hash_text("game"), "game"), nullptr);
    htab_free(t, nullptr);
}

// Changing the key kind also swaps the hash function, so it is done while the table is empty;
// entries filed under another hash would no longer be found. The call returns the kind in force
// afterwards.
TEST(HashTable, PointerKeysMatchByIdentity) {
    HashTable* t = htab_new(7);
    EXPECT_EQ(htab_set_key_kind(t, HTAB_POINTER_KEYS), HTAB_POINTER_KEYS);
    EXPECT_EQ(t->hash, htab_hash_pointer);
    // Two arrays are used because equal string literals may share one address, which would make
    // the identity check meaningless.
    char a[] = "same", b[] = "same";
    EXPECT_EQ(htab_insert(t, a, item(1)), static_cast<const void*>(a));
    EXPECT_EQ(value(htab_lookup(t, a)), 1);
    EXPECT_EQ(htab_lookup(t, b), nullptr);
    EXPECT_EQ(htab_set_key_kind(t, 9), HTAB_POINTER_KEYS); // refused: kind and hash unchanged
    EXPECT_EQ(t->key_kind, HTAB_POINTER_KEYS);
    EXPECT_EQ(t->hash, htab_hash_pointer);
    EXPECT_EQ(value(htab_lookup(t, a)), 1);
    htab_set_key_kind(t, HTAB_POINTER_KEYS);
    htab_free(t, nullptr);
}

// A table grows once its entries would exceed twice its buckets. With 7 buckets the limit is 14:
// two "dup" entries and twelve numbers fit, and the fifteenth entry moves it to 15 buckets with a
// threshold of 30. Rehashing must keep the order of equal keys, or "dup" would answer 1 instead of
// 2.
TEST(HashTable, GrowsThroughThePrimesKeepingNewestEntriesFirst) {
    HashTable* t = htab_new(7);
    htab_insert(t, "dup", item(1));
    htab_insert(t, "dup", item(2));
    for (int i = 0; i < 12; ++i) htab_insert(t, std::to_string(i).c_str(), item(100 + i));
    EXPECT_EQ(t->bucket_count, 7);
    EXPECT_EQ(t->entry_count, 14);
    htab_set(t, "3", item(7)); // present: no growth
    EXPECT_EQ(t->bucket_count, 7);
    EXPECT_EQ(t->entry_count, 14);
    htab_insert(t, "x", item(3));
    EXPECT_EQ(t->bucket_count, 15);
    EXPECT_EQ(t->threshold, 30);
    for (int i = 12; i < 300; ++i) htab_insert(t, std::to_string(i).c_str(), item(100 + i));
    // By now there are 303 entries, under the limit of 502 for 251 buckets.
    EXPECT_EQ(t->bucket_count, 251);
    EXPECT_EQ(value(htab_lookup(t, "dup")), 2);
    EXPECT_EQ(value(htab_lookup(t, "3")), 7);
    for (int i = 12; i < 300; ++i) EXPECT_EQ(value(htab_lookup(t, std::to_string(i).c_str())), 100 + i);
    EXPECT_EQ(value(htab_remove(t, "dup")), 2);
    EXPECT_EQ(value(htab_lookup(t, "dup")), 1);
    htab_free(t, nullptr);
}

// With no bucket array, each query has to return before it computes an index or follows the null
// pointer. The first insert then grows the table to one bucket, the size that follows 0.
TEST(HashTable, ZeroBucketsAnswerZeroAndGrowOnFirstInsert) {
    HashTable* t = htab_new(0);
    EXPECT_EQ(t->buckets, nullptr);
    EXPECT_EQ(htab_lookup(t, "a"), nullptr);
    EXPECT_EQ(htab_contains(t, "a"), 0);
    EXPECT_EQ(htab_remove(t, "a"), nullptr);
    EXPECT_EQ(htab_find_with(
                  t, "a", [](void*, void*) { return 1; }, nullptr),
              0);
    EXPECT_EQ(htab_first(t), nullptr);
    EXPECT_EQ(htab_next(), nullptr);
    htab_clear(t, 1);
    htab_insert(t, "a", item(1));
    EXPECT_EQ(t->bucket_count, 1);
    EXPECT_EQ(value(htab_lookup(t, "a")), 1);
    htab_free(t, nullptr);
}

TEST(HashTable, StopsGrowingPastTheLastSizeAndKeepsAdding) {
    HashTable* t = htab_new(1);
    // The count is forged while the real array still has one bucket, so nothing may index the
    // table until the count is put back. Since no_grow stays set, the ten inserts below share a
    // single chain.
    t->bucket_count = PrimesTable[PrimesTableLength - 1];
    htab_grow(t); // no larger size: the table is left as it is
    EXPECT_EQ(t->no_grow, 1);
    EXPECT_EQ(t->bucket_count, PrimesTable[PrimesTableLength - 1]);
    t->bucket_count = 1; // back to the real array
    for (int i = 0; i < 10; ++i) htab_insert(t, std::to_string(i).c_str(), item(i + 1));
    EXPECT_EQ(t->bucket_count, 1);
    EXPECT_EQ(t->entry_count, 10);
    EXPECT_EQ(value(htab_lookup(t, "0")), 1);
    htab_free(t, nullptr);
}

TEST(HashTable, FindWithVisitsMatchingValuesNewestFirstUntilNonzero) {
    HashTable* t = htab_new(1); // one bucket: other keys share the chain
    htab_insert(t, "k", item(1));
    htab_insert(t, "other", item(50));
    htab_insert(t, "k", item(2));
    htab_insert(t, "k", item(3));
    std::vector<intptr_t> seen;
    // A lambda without captures converts to a plain function pointer, so the vector travels
    // through the data argument. Returning 42 at value 2 ends the search with that result, and the
    // oldest entry, 1, is not visited.
    auto record = [](void* v, void* data) {
        static_cast<std::vector<intptr_t>*>(data)->push_back(value(v));
        return value(v) == 2 ? 42 : 0;
    };
    EXPECT_EQ(htab_find_with(t, "k", record, &seen), 42);
    EXPECT_EQ(seen, (std::vector<intptr_t>{3, 2}));
    seen.clear();
    EXPECT_EQ(htab_find_with(t, "none", record, &seen), 0);
    EXPECT_TRUE(seen.empty());
    // An unknown key kind matches nothing. The kind is restored before the table is freed, so that
    // it is released as the string table it is.
    t->key_kind = 3;
    EXPECT_EQ(htab_find_with(t, "k", record, &seen), 0);
    t->key_kind = HTAB_STRING_KEYS;
    htab_free(t, nullptr);
}

// The order itself is left open; the three ways of walking must only agree on it. Nine keys in
// seven buckets mean that at least one chain holds several entries, so the order inside a chain is
// checked too.
TEST(HashTable, IterationForeachAndPrintAgreeOnOrder) {
    HashTable* t = htab_new(7);
    const char* keys[] = {"alpha", "beta", "gamma", "delta", "eps", "zeta", "eta", "theta", "iota"};
    intptr_t v = 1;
    for (const char* k : keys) htab_insert(t, k, item(v++));
    std::vector<intptr_t> iterated;
    // A null value would end this loop early, which is why the values start at 1. They also serve
    // as indexes into keys when the expected print is rebuilt.
    for (void* x = htab_first(t); x; x = htab_next()) iterated.push_back(value(x));
    EXPECT_EQ(iterated.size(), 9u);
    std::vector<intptr_t> visited;
    htab_foreach(
        t, [](void* x, void* d) { static_cast<std::vector<intptr_t>*>(d)->push_back(value(x)); }, &visited);
    EXPECT_EQ(visited, iterated);

    testing::internal::CaptureStdout();
    htab_print_keys(t);
    std::string printed = testing::internal::GetCapturedStdout();
    std::string expected;
    for (intptr_t x : iterated) expected += std::string(keys[x - 1]) + "\n";
    EXPECT_EQ(printed, expected);
    htab_free(t, nullptr);
}

// The destructor callback has no data argument, so the count has to be a global, reset before use.
int freed_values = 0;
void count_free(void* v) {
    ++freed_values;
    std::free(v);
}

// Clearing drops the entries but keeps the bucket count reached by growth. Freeing calls the
// destructor for non-null values only: three entries, one of them null, give two calls.
TEST(HashTable, ClearKeepsSizeFreeDestroysValues) {
    HashTable* t = htab_new(1);
    for (int i = 0; i < 5; ++i) htab_insert(t, std::to_string(i).c_str(), item(i + 1));
    const int32_t buckets = t->bucket_count;
    htab_clear(t, 1);
    EXPECT_EQ(t->entry_count, 0);
    EXPECT_EQ(t->bucket_count, buckets);
    EXPECT_EQ(htab_first(t), nullptr);

    htab_insert(t, "a", std::malloc(4));
    htab_insert(t, "b", nullptr);
    htab_insert(t, "c", std::malloc(4));
    freed_values = 0;
    htab_free(t, count_free);
    EXPECT_EQ(freed_values, 2);
    htab_free(nullptr, nullptr);
}

} // namespace
} // namespace fen
