// Macro-use counting of option -cb: per kind and name, saturating, with the
// fatal errors of a missing set and an unknown kind.
#include <gtest/gtest.h>

#include "preprocessor/usecount.h"
#include "support/dico.h"
#include "support/err.h"
#include "support/slist.h"

namespace fen {
namespace {

// Frees the counters after each test, so counts recorded under one name cannot reach the next
// test.
class UseCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        usecount_init();
    }
    void TearDown() override {
        usecount_free_all();
        err_reset_for_tests();
    }
    static SList* list_of(int kind, const char* name) {
        Dico* dico = usecount_dico(usecount_set(), kind);
        void* value = dico_get(dico, name);
        // The lookup answers a missing name with the dictionary itself, so that value is mapped to
        // null here; casting it to a list would misread the dictionary.
        return value == static_cast<void*>(dico) ? nullptr : static_cast<SList*>(value);
    }
    static int count_of(int kind, const char* name) {
        SList* list = list_of(kind, name);
        // The count sits in the first record of the name's list; a name without a list counts as
        // 0.
        return list ? static_cast<UseCount*>(slist_first(list))->count : 0;
    }
};

TEST_F(UseCountTest, CountsPerKindAndName) {
    UseCountSet* set = usecount_set();
    ASSERT_NE(set, nullptr);
    usecount_add(set, USE_WITH_ARGUMENTS, "F", 1);
    usecount_add(set, USE_WITH_ARGUMENTS, "F", 1);
    usecount_add(set, USE_WITHOUT_ARGUMENTS, "F", 1);
    usecount_add(set, USE_WITH_ARGUMENTS, ",", 1);
    usecount_add(set, USE_NO_USER, "G", 1);
    // An increment of 0 must not even create a list for H, which is checked through list_of
    // because count_of would give 0 either way.
    usecount_add(set, USE_WITH_ARGUMENTS, "H", 0);
    EXPECT_EQ(count_of(USE_WITH_ARGUMENTS, "F"), 2);
    EXPECT_EQ(count_of(USE_WITHOUT_ARGUMENTS, "F"), 1);
    EXPECT_EQ(count_of(USE_WITH_ARGUMENTS, ","), 1);
    EXPECT_EQ(count_of(USE_NO_USER, "G"), 1);
    EXPECT_EQ(list_of(USE_WITH_ARGUMENTS, "H"), nullptr);
    // Two uses of one kind and name share a single record whose count rises, rather than adding a
    // second record.
    EXPECT_EQ(slist_count(list_of(USE_WITH_ARGUMENTS, "F")), 1);
}

TEST_F(UseCountTest, CountsSaturate) {
    // 40000 additions pass the limit of 32767, where the count stays instead of wrapping to a
    // negative value.
    for (int i = 0; i < 40000; ++i) usecount_add(usecount_set(), USE_WITH_ARGUMENTS, "F", 1);
    EXPECT_EQ(count_of(USE_WITH_ARGUMENTS, "F"), 32767);
}

TEST_F(UseCountTest, RecordsCompareByKindAndName) {
    char a[] = "x", b[] = "x", c[] = "y";
    // The pair first and same differs in its count, 1 against 9, and in its name buffer; neither
    // takes part in the comparison.
    UseCount first{a, 3, 1}, same{b, 3, 9}, other_name{c, 3, 1}, other_kind{a, 5, 1};
    EXPECT_TRUE(usecount_equal(&first, &same));
    EXPECT_FALSE(usecount_equal(&first, &other_name));
    EXPECT_FALSE(usecount_equal(&first, &other_kind));
    EXPECT_TRUE(usecount_match(&first, "x", 3));
    EXPECT_FALSE(usecount_match(&first, "x", 5));
    UseCount unnamed{nullptr, 0, 1};
    // A record without a name matches the empty string.
    EXPECT_TRUE(usecount_match(&unnamed, "", 0));
    auto* copy = static_cast<UseCount*>(usecount_copy(&first));
    // The copy owns a separate name buffer, so freeing it leaves the name of first, a local array,
    // untouched.
    EXPECT_NE(copy->name, first.name);
    EXPECT_TRUE(usecount_equal(copy, &first));
    EXPECT_EQ(copy->count, 1);
    usecount_free(copy);
}

TEST_F(UseCountTest, SwitchAndSetLifetime) {
    usecount_set_enabled(1);
    EXPECT_EQ(usecount_enabled(), 1);
    usecount_set_enabled(0);
    usecount_add(usecount_set(), USE_WITH_ARGUMENTS, "F", 1);
    usecount_free_all();
    // After everything is freed, asking for the set still gives a usable one, without the earlier
    // count.
    EXPECT_NE(usecount_set(), nullptr);
    EXPECT_EQ(count_of(USE_WITH_ARGUMENTS, "F"), 0);
}

TEST_F(UseCountTest, MisuseIsFatal) {
    // EXPECT_EXIT runs the call in a child process, so the fatal exit with code 2 does not end the
    // test program.
    EXPECT_EXIT(usecount_add(usecount_set(), 4, "F", 1), ::testing::ExitedWithCode(2), "Counter type error.");
    EXPECT_EXIT(usecount_add(nullptr, 3, "F", 1), ::testing::ExitedWithCode(2), "Attempt to handle null pointer.");
}

} // namespace
} // namespace fen
