// Golden cases: each folder under golden/ holds a source main.c (and what it includes), the
// options in "args" (one word per line, before the source and output), the exact annotated
// output in "expected.out", and optionally "expected.err" and "expected.status".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fp_run.h"
#include "options.h"
#include "preprocess.h"

namespace fen {
namespace {

namespace fs = std::filesystem;

// Each line is one word, so a word may contain blanks. Empty lines are skipped and add no empty
// argument.
std::vector<std::string> words_of(const fs::path& args) {
    std::vector<std::string> words;
    std::ifstream in(args);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) words.push_back(line);
    return words;
}

// The parameter is the name of a folder under golden.
class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, AnnotatedOutputIsExact) {
    const fs::path dir = fs::path(FP_TEST_DATA) / "golden" / GetParam();
    const FpRun run = fptest_run(dir, words_of(dir / "args"));
    EXPECT_EQ(run.out, fptest_read_file(dir / "expected.out"));
    // A missing status file means 0, just as a missing expected.err means no messages, so a case
    // that warns must have one. stoi ignores the newline after the number.
    const int status = fs::exists(dir / "expected.status") ? std::stoi(fptest_read_file(dir / "expected.status")) : 0;
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.err, fs::exists(dir / "expected.err") ? fptest_read_file(dir / "expected.err") : "");
}

// The folders are listed when the tests run, so a new case needs no entry here.
std::vector<std::string> golden_cases() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(FP_TEST_DATA) / "golden"))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the test order the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

// The folder name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The common standard headers through the shipped definitions files: no diagnostic at all.
TEST(SystemHeaders, ShippedDefinitionsPreprocessCleanly) {
    const fs::path dir = fs::path(FP_TEST_DATA) / "system";
    // Mode noexp keeps every macro, include guards too.
    for (const char* mode : {"-mode=exp", "-mode=noexp"}) {
        for (const char* dialect : {"ansi", "c99", "gnu"}) {
            const fs::path def = fs::path(FP_STAGE_UTIL) / (std::string(".fen_cc_linux_") + dialect + ".def");
            // Stops here when the file is absent, since a run without it would say nothing about
            // the shipped definitions.
            ASSERT_TRUE(fs::exists(def)) << def;
            const FpRun run =
                fptest_run(dir, {"-C", "-dial", dialect, "-ddef", def.string(), mode, std::string("-DSTD_") + dialect});
            EXPECT_EQ(run.status, 0) << dialect << mode;
            EXPECT_EQ(run.err, "") << dialect << mode;
            // Silence alone would also fit an empty output; this annotation shows that an angled
            // include was handled.
            EXPECT_NE(run.out.find("/*@FEN #i0000 <"), std::string::npos) << dialect << mode;
        }
    }
}

// Both failures return 2 but leave different traces: a missing source still yields an output file
// with its first line marker, while an unwritable output yields only the message.
TEST(Failures, MissingSourceAndUnwritableOutput) {
    const fs::path scratch = fs::temp_directory_path() / ("fp_fail_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    // In the second case the source is missing too, yet only the output is reported, so the output
    // failure takes precedence.
    struct Case {
        std::string source, output;
        int status;
        std::string out, err;
    } cases[] = {
        {(scratch / "none.c").string(), (scratch / "out.txt").string(), 2,
         "# 1 \"" + (scratch / "none.c").string() + "\"\n",
         "full_prepro: " + (scratch / "none.c").string() + ": cannot open the source\n"},
        {(scratch / "none.c").string(), (scratch / "no/dir/out.txt").string(), 2, "",
         "full_prepro: " + (scratch / "no/dir/out.txt").string() + ": cannot write the output\n"},
    };
    for (const Case& c : cases) {
        FpOptions options;
        // The options are filled in directly, without fpopt_parse. The macro list is /dev/null,
        // which reads as empty.
        options.source = c.source;
        options.output = c.output;
        options.macro_list_file = "/dev/null";
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(fp_preprocess(options, err), c.status) << c.output;
        EXPECT_EQ(fptest_read_stream(err), c.err);
        std::fclose(err);
        // An empty out stands for a case with no output file to read.
        if (!c.out.empty()) {
            EXPECT_EQ(fptest_read_file(c.output), c.out);
        }
    }
    fs::remove_all(scratch);
}

} // namespace
} // namespace fen
