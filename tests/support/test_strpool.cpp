/*
 * Tests a pool that stores each distinct text once, so that interned texts can be compared by
 * pointer. A null pool argument selects a global pool, which lasts between calls until
 * strpool_free_global and also numbers its texts. Other tests make pools of their own to watch
 * slots and entries grow. Stored pointers have to stay valid through growth but end with their
 * pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/strpool.h"

namespace fen {
namespace {

TEST(StrPool, EqualTextsShareOneStoredCopy) {
    // Two arrays with equal contents but different addresses, so a shared result must come from
    // comparing the text.
    char a[] = "identifier", b[] = "identifier";
    const char* s = strpool_intern(nullptr, a);
    EXPECT_NE(s, a);
    EXPECT_EQ(strpool_intern(nullptr, b), s);
    EXPECT_STREQ(s, "identifier");
    EXPECT_EQ(strpool_intern(nullptr, nullptr), nullptr);
    strpool_free_global();
    // The earlier pointer s died with the pool, so the new one is checked by its text alone.
    const char* again = strpool_intern(nullptr, "identifier");
    EXPECT_STREQ(again, "identifier");
    EXPECT_EQ(strpool_intern(nullptr, "identifier"), again);
    strpool_free_global();
    strpool_free_global();
}

TEST(StrPool, TextsAreNumberedInTheOrderTheyWereMade) {
    // The global pool may hold texts from earlier tests, and numbering starts at 1 just in an
    // empty one.
    strpool_free_global();
    const char* first = strpool_intern(nullptr, "first");
    const char* second = strpool_intern(nullptr, "second");
    EXPECT_EQ(strpool_number(first), 1u);
    EXPECT_EQ(strpool_number(second), 2u);
    EXPECT_EQ(strpool_number(strpool_intern(nullptr, "first")), 1u);
    EXPECT_EQ(strpool_global_text(2), second);
    // Number 0 is kept for null, so real texts count from 1.
    EXPECT_EQ(strpool_number(nullptr), 0u);
    EXPECT_EQ(strpool_global_text(0), nullptr);
    EXPECT_EQ(strpool_global_text(3), nullptr);
    // Each argument is a temporary that is gone after the call, so the pool needs its own copy.
    // With two texts already present, the hundredth, "more99", gets number 102.
    for (int i = 0; i < 100; ++i) strpool_intern(nullptr, ("more" + std::to_string(i)).c_str());
    EXPECT_EQ(strpool_global_text(1), first);
    EXPECT_STREQ(strpool_global_text(102), "more99");
    strpool_free_global();
    EXPECT_EQ(strpool_global_text(1), nullptr);
}

TEST(StrPool, GrowingKeepsEveryStoredText) {
    // Requested sizes are rounded up to a power of two, while 0 stays 0 and leaves the first slots
    // to be made on insertion.
    for (auto [slots, rounded] : {std::pair{0u, 0u}, {1u, 1u}, {7u, 8u}}) {
        StrPool* pool = strpool_new(slots);
        EXPECT_EQ(pool->slot_count, rounded);
        std::vector<const char*> stored;
        // 500 texts would fill more than half of 512 slots, so every starting size ends at 1024.
        for (int i = 0; i < 500; ++i) stored.push_back(strpool_intern(pool, ("name" + std::to_string(i)).c_str()));
        EXPECT_EQ(pool->entry_count, 500u);
        // Grown by doubling while more than half the slots would be taken.
        EXPECT_EQ(pool->slot_count, 1024u);
        for (int i = 0; i < 500; ++i) EXPECT_EQ(strpool_intern(pool, ("name" + std::to_string(i)).c_str()), stored[i]);
        EXPECT_EQ(pool->entry_count, 500u);
        strpool_free(&pool);
        EXPECT_EQ(pool, nullptr);
        strpool_free(&pool);
    }
}

// A batch, with repeats inside it, as a file's string table brings them.
TEST(StrPool, InterningManyAtOnceGivesEachTextItsOneCopy) {
    StrPool* pool = strpool_new(0);
    // Stored before the batch, so that the batch also meets a text the pool already has.
    const char* before = strpool_intern(pool, "known");
    std::vector<std::string> words;
    // 300 words with 120 different texts.
    for (int i = 0; i < 300; ++i) words.push_back("w" + std::to_string(i % 120));
    words.push_back("known");
    words.push_back("");
    std::vector<const char*> texts;
    std::vector<uint32_t> lengths;
    // The pointers lead into words, which is complete by now and must not change until the batch
    // is interned.
    for (const std::string& word : words) {
        texts.push_back(word.c_str());
        lengths.push_back(uint32_t(word.size()));
    }
    std::vector<const char*> interned(words.size());
    strpool_intern_all(pool, texts.data(), lengths.data(), words.size(), interned.data());
    // "known", the 120 numbered words and the empty text.
    EXPECT_EQ(pool->entry_count, 1u + 120u + 1u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_STREQ(interned[i], words[i].c_str());
        EXPECT_EQ(strpool_intern(pool, words[i].c_str()), interned[i]) << words[i];
    }
    EXPECT_EQ(interned[300], before);
    // Both places hold "w20", since 140 % 120 is 20.
    EXPECT_EQ(interned[20], interned[140]);
    strpool_free(&pool);
}

} // namespace
} // namespace fen
