/*
 * Checks the two steps from a dialect name to clang's language options: the name selects a family,
 * and the family with two switches sets the flags.
 */
#include "dialect.h"

#include <gtest/gtest.h>

#include <clang/Basic/LangOptions.h>

namespace fen {
namespace {

// Case does not matter, suffixes are accepted, and an unknown name such as foo falls back to
// Iso89.
TEST(Dialect, FamiliesByName) {
    struct Case {
        const char* name;
        DialectFamily family;
    } cases[] = {
        {"ansi", DialectFamily::Iso89},      {"KR78", DialectFamily::Iso89},
        {"foo", DialectFamily::Iso89},       {"c99", DialectFamily::Iso99},
        {"GNU_RHEL_5", DialectFamily::Gnu},  {"gnu_d950", DialectFamily::Gnu},
        {"MSC15", DialectFamily::Microsoft}, {"microsoft_70", DialectFamily::Microsoft},
        {"diab", DialectFamily::Microsoft},  {"mcc", DialectFamily::Iso89},
    };
    for (const Case& c : cases) EXPECT_EQ(fpdial_family(c.name), c.family) << c.name;
}

TEST(Dialect, LineCommentsAlwaysTrigraphsAndDollarOnRequest) {
    clang::LangOptions opts;
    fpdial_lang_options(DialectFamily::Iso89, false, true, opts);
    EXPECT_TRUE(opts.LineComment);
    EXPECT_FALSE(opts.Trigraphs);
    EXPECT_TRUE(opts.DollarIdents);
    EXPECT_FALSE(opts.MicrosoftExt);
    // The same opts is used again: DollarIdents, true after the first call, must be cleared and
    // not merely left alone.
    fpdial_lang_options(DialectFamily::Microsoft, true, false, opts);
    EXPECT_TRUE(opts.Trigraphs);
    EXPECT_FALSE(opts.DollarIdents);
    EXPECT_TRUE(opts.MicrosoftExt);
}

} // namespace
} // namespace fen
