/*
 * Checks the Tcl objects that rule code shares: their values, which helpers hand out the same
 * object on repeated calls, and that setting up or releasing them twice does no damage. A
 * ModelSession creates them and releases them at its end, so both tests read rule_constants while
 * one is open.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "common/model_builder.h"
#include "model/tcl_constants.h"

namespace fen {
namespace {

TEST(RuleConstants, AreCreatedAndReleasedWithTheModel) {
    test::ModelSession session; // also makes Tcl ready
    const RuleConstants& k = rule_constants;
    ASSERT_TRUE(k.ready);
    const char* storage[] = {"static", "extern", "register", "inline", "static inline", "extern inline"};
    for (int i = 0; i < RULE_STORAGE_CLASS_COUNT; ++i) EXPECT_STREQ(Tcl_GetString(k.storage_classes[i]), storage[i]);
    // Each starts at the opposite of its expected value, so a conversion that fails cannot pass.
    long one = 0, zero = 1;
    Tcl_GetLongFromObj(nullptr, k.one, &one);
    Tcl_GetLongFromObj(nullptr, k.zero, &zero);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(zero, 0);
    EXPECT_STREQ(Tcl_GetString(k.empty_string), "");
    EXPECT_EQ(k.null_object->typePtr, nullptr);
    EXPECT_EQ(k.list_type, Tcl_GetObjType("list"));

    EXPECT_EQ(rule_name_value("a"), rule_name_value("a"));
    EXPECT_NE(rule_name_value("a"), rule_name_value("b"));
    EXPECT_EQ(rule_small_int(RULE_SMALL_INT_MAX), rule_small_int(RULE_SMALL_INT_MAX));
    Tcl_Obj* big = rule_small_int(RULE_SMALL_INT_MAX + 1);
    // Above the maximum, each call makes a new object instead of sharing one.
    EXPECT_NE(big, rule_small_int(RULE_SMALL_INT_MAX + 1));
    EXPECT_STREQ(Tcl_GetString(big), "65536");
    Tcl_IncrRefCount(big);
    Tcl_DecrRefCount(big);
    int length = 0;
    // The list also holds 0, hence one more element than the maximum.
    Tcl_ListObjLength(nullptr, k.small_ints, &length);
    EXPECT_EQ(length, RULE_SMALL_INT_MAX + 1);
}

TEST(RuleConstants, InitTwiceAndFreeTwiceAreHarmless) {
    test::ModelSession session;
    Tcl_Obj* one = rule_constants.one;
    rule_init_tcl_constants();
    EXPECT_EQ(rule_constants.one, one);
    rule_free_tcl_constants();
    EXPECT_FALSE(rule_constants.ready);
    rule_free_tcl_constants();
    rule_init_tcl_constants(); // the session's end releases these
}

} // namespace
} // namespace fen
