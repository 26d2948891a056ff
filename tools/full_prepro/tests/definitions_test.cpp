#include "definitions.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(Definitions, CommentsAreStrippedOutsideLiterals) {
  EXPECT_EQ(fpdef_strip_comments("2 + 3 /* c */ // d"), "2 + 3");
  EXPECT_EQ(fpdef_strip_comments("\"/* kept */\" '/' x"), "\"/* kept */\" '/' x");
  EXPECT_EQ(fpdef_strip_comments("a/**/b"), "a b");
}

TEST(Definitions, OptionsOverrideInOrder) {
  Predefinitions p;
  fpdef_add_options({{true, "A"}, {true, "B="}, {true, "F(x)=x+1"}, {false, "A"}}, p);
  EXPECT_EQ(p.text,
            "#undef A\n#define A 1\n"
            "#undef B\n#define B \n"
            "#undef F\n#define F(x) x+1\n"
            "#undef A\n");
}

}  // namespace
}  // namespace fen
