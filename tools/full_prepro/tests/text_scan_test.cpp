#include "text_scan.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(MacroArgs, CommentsBlanksAndTopLevelCommas) {
  struct Case {
    const char* inner;
    const char* expected;
  } cases[] = {
      {"", ""},
      {" a , b ", "a,b"},
      {"a /* c */ + \n\t b,c", "a + b,c"},
      {"g(x, y), z", "g(x, y),z"},
      {"\"a , /* b */\" , 'c'", "\"a , /* b */\",'c'"},
      {"x // line\n, y", "x,y"},
      {"{a, b}", "{a,b}"},
      {"a\\\nb", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(fpscan_macro_args(c.inner), c.expected) << c.inner;
}

TEST(DirectiveLine, SplicesCommentsAndLiteralsKeepTheLineOpen) {
  const std::string text = "x\n#define A \\\n  1 /* a\n b */ \"q\\\"\" // e\nnext\n";
  const char* begin = text.data();
  const char* hash = begin + 2;
  const char* end = fpscan_line_end(hash, begin + text.size());
  EXPECT_EQ(std::string(end), "\nnext\n");
  EXPECT_EQ(fpscan_line_start(begin, hash + 14), hash);
  EXPECT_EQ(fpscan_join_splices(std::string_view(hash, end - hash)), "#define A   1 /* a\n b */ \"q\\\"\" // e");
}

}  // namespace
}  // namespace fen
