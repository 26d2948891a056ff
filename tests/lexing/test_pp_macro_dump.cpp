// The macro dump of instrumentation: a source #define is copied as written
// (continuation lines included) and defines nothing; #undef copies the name.
#include "own_pp_fixture.h"

#include "preprocessor/pp_macro_dump.h"
#include "preprocessor/pp_source_options.h"

namespace fen::test {
namespace {

std::string dumped;

// Each directive on a line of its own.
void sink(const char* line) {
    dumped += std::string(line) + "\n";
}

class MacroDumpTest : public OwnPpTest {
protected:
    void SetUp() override {
        OwnPpTest::SetUp();
        dumped.clear();
    }
};

TEST_F(MacroDumpTest, DefineAndUndefLines) {
    standard_mode();
    PpOptions instrumented;
    instrumented.instrumenting = true;
    pp_set_source_options(instrumented);
    pp_set_macro_dump(sink);
    EXPECT_EQ(lexed("#define X(a) a + \\\n  1 /* c */\nX(2)\n#undef X\n#if 0\n#define Y\n#endif\nz\n"), "X ( 2 ) z");
    EXPECT_EQ(dumped, "#define  X(a) a + \\\n  1 /* c */\n#undef X\n");
}

TEST_F(MacroDumpTest, NothingWithoutInstrumentation) {
    standard_mode();
    pp_set_macro_dump(sink);
    EXPECT_EQ(lexed("#define X 1\n#undef X\nX\n"), "X");
    EXPECT_EQ(dumped, "");
}

} // namespace
} // namespace fen::test
