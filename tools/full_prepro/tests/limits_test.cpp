// Inputs that push the preprocessor library to its limits: deep nesting, long lines of null
// characters. Each is made here, too large to keep as a golden case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fp_run.h"
#include "if_lines.h"

namespace fen {
namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& piece, int times) {
    std::string s;
    s.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

class Limits : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("fp_limits_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    FpRun run(const std::string& source) {
        std::ofstream(dir_ / "main.c", std::ios::binary) << source;
        return fptest_run(dir_, {"-C", "-dial", "c99"});
    }
    fs::path dir_;
};

TEST_F(Limits, NestedMacroCallsAreExpandedUpToTheBudgetThenLeftAsWritten) {
    const auto nested = [](int depth) {
        return "#define f(x) x\nint v = " + repeated("f(", depth) + "1" + repeated(")", depth) + ";\n";
    };
    const FpRun expanded = run(nested(2150));
    EXPECT_EQ(expanded.status, 0);
    EXPECT_EQ(expanded.err, "");
    EXPECT_NE(expanded.out.find("*/ 1 /*@FEN #f0000 0*/ ;"), std::string::npos);

    const FpRun refused = run(nested(200000));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "main.c(2): macro calls nested too deeply: the arguments of 'f' are left unexpanded\n");
    // Past the budget the calls stand as written, closed as in the source.
    EXPECT_NE(refused.out.find("f(f(f(1)))"), std::string::npos);
}

TEST_F(Limits, IfExpressionsAreEvaluatedUpToTheLimitThenRefused) {
    const std::string parens = repeated("(", 15400) + "1" + repeated(")", 15400);
    const FpRun deep = run("#if " + parens + " && " + repeated("!", 15401) + "0\nint yes;\n#endif\n");
    EXPECT_EQ(deep.status, 0);
    EXPECT_EQ(deep.err, "");
    EXPECT_NE(deep.out.find("int yes;"), std::string::npos);

    const std::string too_deep = repeated("(", kIfNestingLimit + 1) + "1" + repeated(")", kIfNestingLimit + 1);
    // A refused expression in a group that is skipped is not evaluated and not reported.
    const FpRun refused =
        run("#if 1\n#elif " + too_deep + "\n#endif\n#if " + too_deep + "\nint yes;\n#else\nint no;\n#endif\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "main.c(4): #if expression nested too deeply (more than 50000 levels): taken as false\n");
    EXPECT_EQ(refused.out.find("int yes;"), std::string::npos);
    EXPECT_NE(refused.out.find("int no;"), std::string::npos);
}

TEST_F(Limits, NullCharactersWarnOncePerLine) {
    const FpRun nulls = run("int a;" + std::string(1 << 18, '\0') + "int b;\n\n" + std::string(3, '\0') + "int c;\n");
    EXPECT_EQ(nulls.status, 0);
    EXPECT_EQ(nulls.err, "main.c(1): null character(s) ignored\nmain.c(3): null character(s) ignored\n");
    EXPECT_EQ(nulls.out, "# 1 \"main.c\"\nint a; int b;\n\n   int c;\n");
}

} // namespace
} // namespace fen
