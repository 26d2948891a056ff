/*
 * Exercises a hashed set that stores pointers to records and looks them up by name or by a
 * replaceable comparison. The set is told nothing about the record type, and the records used here
 * begin with their name pointer. Equal names may coexist, in which case the one added first is
 * found first. The caller owns the records unless it ends the set with rset_free_all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/htab.h"
#include "support/rset.h"

namespace fen {
namespace {

struct Entity {
    const char* name;
    int id;
};

// Nonzero means equal. It replaces the comparison by name in one test.
int same_id(const void* a, const void* b) {
    return static_cast<const Entity*>(a)->id == static_cast<const Entity*>(b)->id;
}

TEST(RecordSet, FindsAddsAndRemovesByName) {
    RecordSet* set = rset_new(7);
    // Two distinct records share the name "main.c".
    Entity a{"main.c", 1}, b{"util.c", 2}, a2{"main.c", 3};
    EXPECT_EQ(rset_find_key(set, "main.c"), nullptr); // empty bucket
    rset_add(set, &a);
    rset_add(set, &b);
    rset_add(set, &a2);
    EXPECT_EQ(rset_find_key(set, "main.c"), &a);
    EXPECT_EQ(rset_find_key(set, "util.c"), &b);
    EXPECT_EQ(rset_find_key(set, "other.c"), nullptr);

    // Removal goes by the record's address here, not its name: a second removal of a gives 0
    // although a2 is still present. The result counts the entries taken out, so b, added twice,
    // gives 2.
    EXPECT_EQ(rset_remove(set, &a), 1);
    EXPECT_EQ(rset_find_key(set, "main.c"), &a2);
    EXPECT_EQ(rset_remove(set, &a), 0);
    rset_add(set, &b);
    EXPECT_EQ(rset_remove(set, &b), 2);

    rset_clear(set);
    EXPECT_EQ(rset_find_key(set, "main.c"), nullptr);
    rset_free(&set);
    EXPECT_EQ(set, nullptr);
}

TEST(RecordSet, GrowsWithItsRecordsAndKeepsTheFirstOfEqualOnes) {
    RecordSet* set = rset_new(3);
    // Names and records are both complete before anything points into them. A vector that grew
    // later would move its strings and records and leave the set with dangling pointers.
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back("f" + std::to_string(i));
    std::vector<Entity> records;
    for (int i = 0; i < 1000; ++i) records.push_back(Entity{names[i].c_str(), i});
    Entity again{"f7", -1};
    for (int i = 0; i < 1000; ++i) {
        rset_add(set, &records[i]);
        // The duplicate enters while the set is small, so each later growth has to carry both "f7"
        // records over in their order.
        if (i == 7) rset_add(set, &again);
    }
    // 1001 records in at least 500 buckets keeps the average near two per bucket, from a start of
    // three.
    EXPECT_GE(set->bucket_count, 500);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(rset_find_key(set, names[i].c_str()), &records[i]) << names[i];
    EXPECT_EQ(rset_remove(set, &records[7]), 1);
    EXPECT_EQ(rset_find_key(set, "f7"), &again);
    rset_free(&set);
}

TEST(RecordSet, ComparisonChangesReachExistingBuckets) {
    RecordSet* set = rset_new(3);
    Entity a{"x", 1};
    rset_add(set, &a);
    rset_set_cmp(set, same_id);
    // The same name leads to the same bucket, so the id alone decides whether the record matches.
    Entity probe{"x", 2};
    EXPECT_EQ(rset_find(set, &probe), nullptr);
    probe.id = 1;
    EXPECT_EQ(rset_find(set, &probe), &a);
    rset_free(&set);
}

TEST(RecordSetDeath, ZeroBucketsHoldNothing) {
    RecordSet* set = rset_new(0);
    Entity a{"x", 1};
    // The exit happens in a child process, so the set in this process is still intact for the
    // calls below.
    EXPECT_EXIT(rset_add(set, &a), testing::ExitedWithCode(2), "Attempt to handle null pointer\\.");
    EXPECT_EQ(rset_find_key(set, "x"), nullptr);
    EXPECT_EQ(rset_remove(set, &a), 0);
    rset_clear(set);
    rset_free(&set);
}

TEST(RecordSet, FreeAllFreesTheRecords) {
    RecordSet* set = rset_new(5);
    for (const char* name : {"a", "b", "c"}) {
        // Records come from the heap because rset_free_all releases them. Their names are literals
        // and must not be freed with them.
        auto* e = static_cast<Entity*>(std::calloc(1, sizeof(Entity)));
        e->name = name;
        rset_add(set, e);
    }
    EXPECT_NE(rset_find_key(set, "b"), nullptr);
    rset_free_all(&set);
    EXPECT_EQ(set, nullptr);
    // The handle is null by now, and a repeated call has to accept that.
    rset_free_all(&set);
}

TEST(RecordSet, HashesNamesWithTheSharedStringHash) {
    Entity e{"component", 0};
    // The second argument is the bucket count, and the result is the shared hash reduced modulo
    // it.
    EXPECT_EQ(rset_hash_name(&e, 511), htab_hash_text("component") % 511);
    EXPECT_EQ(rset_hash_string("component", 97), htab_hash_text("component") % 97);
}

} // namespace
} // namespace fen
