/*
 * Runs whole command lines through analyzer_run in the test process and compares progress output,
 * messages, error count, cache files and the dependency record with fixed text. run captures both
 * streams around call, which adds the common leading words, runs the driver and frees the job. The
 * cache and dependency state outlives a call, so the fixture clears it around a test, while runs
 * inside one test build on each other.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "analyser/analyzer.h"
#include "analyser/incr.h"
#include "analyser/job.h"
#include "analyser_fixture.h"
#include "common/model_builder.h"
#include "frontend/lex_macro.h"
#include "preprocessor/usecount.h"
#include "rules/cache_files.h"
#include "support/dico.h"
#include "support/err.h"
#include "support/htab.h"

namespace fen::test {
namespace {

// Sources are empty: the driver's behaviour does not depend on what they hold.
class AnalyzerTest : public AnalyserTest {
protected:
    // The model session needs the state the base fixture sets up, and is shared by the calls of
    // one test.
    void SetUp() override {
        AnalyserTest::SetUp();
        cache_files_reset_for_tests();
        model_ = std::make_unique<ModelSession>();
    }
    void TearDown() override {
        // A call leaves its dependency record and current cache file behind for the checks, so
        // they are cleared here, before the model and the base fixture go.
        incr_reset();
        cache_set_current_file(nullptr);
        model_.reset();
        AnalyserTest::TearDown();
    }
    // One analyser call on the words of a line.
    void call(std::vector<std::string> words) {
        // Put in front of the test's own words; they also open the DepCommandLine entry expected
        // below.
        words.insert(words.begin(), {"/r/bin/linux/fen_vdms_cc", "-c", "-nocccp"});
        char** argv = args(words);
        analyzer_run(argc(), argv);
        job_free();
    }
    // The same, keeping stdout and stderr.
    void run(std::vector<std::string> words) {
        // Capturing starts before the call and ends after it, so out and messages hold the text of
        // the latest run only.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        call(std::move(words));
        out = testing::internal::GetCapturedStdout();
        messages = testing::internal::GetCapturedStderr();
    }
    std::string out;
    std::string messages;
    std::unique_ptr<ModelSession> model_;
};

// The heading and the closing name line appear for two sources without -batch; the closing line
// drops the directory of src/b.c.
TEST_F(AnalyzerTest, ProgressLines) {
    write_file("a.c", "");
    write_file("src/b.c", "");
    run({"a.c"});
    EXPECT_EQ(out, "Analyzing: a.c...\n");
    run({"a.c", "src/b.c"});
    EXPECT_EQ(out, "\nFenwaldor analyzing:\nAnalyzing: a.c...\na.c: \nAnalyzing: src/b.c...\nb.c: \n");
    run({"-batch", "a.c", "src/b.c"});
    EXPECT_EQ(out, "Analyzing: a.c...\nAnalyzing: src/b.c...\n");
    EXPECT_EQ(messages, "");
    EXPECT_EQ(err_error_count(), 0);
}

// A missing source is counted and named on stderr, but does not end the loop over the sources.
TEST_F(AnalyzerTest, MissingSourceIsOneErrorAndTheNextSourceFollows) {
    write_file("b.c", "");
    run({"-batch", "gone.c", "b.c"});
    EXPECT_EQ(out, "Analyzing: gone.c...\nAnalyzing: b.c...\n");
    EXPECT_NE(messages.find("gone.c"), std::string::npos);
    EXPECT_EQ(err_error_count(), 1);
}

TEST_F(AnalyzerTest, CacheLoadModeTakesAValidCacheFileOnlyBeforeAnySourceWasAnalysed) {
    write_file("a.c", "");
    write_file("b.c", "");
    write_file("cache/a.fen_vdms_cc.dmp", "v 3\n");
    write_file("cache/b.fen_vdms_cc.dmp", "v 3\n");
    // Loading a.c ends the work on the line: b.c is not announced, its file is not in the list,
    // and -cc=false does not end the process.
    run({"-cacheon", "-noupdate", "a.c", "b.c", "-cc=false"});
    EXPECT_EQ(out, "\nFenwaldor analyzing:\nLoading cache information for a.c...\na.c: \n");
    EXPECT_EQ(cache_written_files(), (std::vector<std::string>{"cache/a.fen_vdms_cc.dmp"}));
    // Only a.c's file becomes outdated. b.c's still holds "v 3", yet it is reported obsolete too,
    // because a.c has been analysed by then.
    write_file("cache/a.fen_vdms_cc.dmp", "v 2\n");
    run({"-batch", "-cacheon", "-noupdate", "a.c", "b.c"});
    EXPECT_EQ(out, "Loading cache information for a.c...\n"
                   "Obsolete cache version, re-analysing a.c...\n"
                   "Loading cache information for b.c...\n"
                   "Obsolete cache version, re-analysing b.c...\n");
    EXPECT_STREQ(cache_current_file(), "cache/b.fen_vdms_cc.dmp");
}

TEST_F(AnalyzerTest, DependencyRecordOfACachedLine) {
    write_file("a.c", "");
    write_file("d.def", "");
    // The record is the cache file's name without .dmp, and the .dmp file itself is listed as the
    // output.
    run({"-cacheon", "-ddef", "d.def", "a.c"});
    ASSERT_EQ(incr_write(), 0);
    EXPECT_EQ(read_file("cache/a.fen_vdms_cc"),
              "incr::DepCommandLine {/r/bin/linux/fen_vdms_cc} {-c} {-nocccp} {-cacheon} {-ddef} {d.def} {a.c}\n"
              "incr::DepMainInput {a.c}\n"
              "incr::DepInput {d.def}\n"
              "incr::DepOutput {cache/a.fen_vdms_cc.dmp}\n");
}

TEST_F(AnalyzerTest, MacroNameListBelongsToOneCall) {
    write_file("a.c", "");
    // Names are split at spaces, tabs and newlines alike, and the one of 300 letters must not be
    // cut.
    write_file("names.lst", "ALPHA  BETA\n\tGAMMA " + std::string(300, 'L') + "\n");
    run({"-mac", "names.lst", "a.c"});
    HashTable* names = lex_macro_names();
    ASSERT_NE(names, nullptr);
    for (const std::string& name : std::vector<std::string>{"ALPHA", "BETA", "GAMMA", std::string(300, 'L')}) {
        EXPECT_TRUE(htab_contains(names, name.c_str())) << name;
    }
    EXPECT_EQ(names->entry_count, 4);
    // Without -mac the table of the earlier call must be gone, not just empty.
    run({"a.c"});
    EXPECT_EQ(lex_macro_names(), nullptr);
}

using AnalyzerDeathTest = AnalyzerTest;

TEST_F(AnalyzerDeathTest, CompileStepStatuses) {
    write_file("a.c", "");
    write_file("kill.sh", "#!/bin/sh\nkill -9 $$\n");
    chmod("kill.sh", 0755);
    run({"-batch", "a.c", "-cc=true"});
    EXPECT_EQ(err_error_count(), 0);
    struct Case {
        std::string compiler;
        int status;
    };
    // A compiler killed by signal 9 gives 128 + 9 = 137, and one that cannot be found gives 127.
    const std::vector<Case> cases = {{"-cc=false", 1}, {"-cc=./kill.sh", 137}, {"-cc=no-such-compiler", 127}};
    for (const Case& c : cases) {
        EXPECT_EXIT(call({"-batch", "a.c", c.compiler}), testing::ExitedWithCode(c.status), "during compilation")
            << c.compiler;
    }
}

TEST_F(AnalyzerTest, NoCompileStepAfterAnError) {
    write_file("a.c", "");
    // If the compile step ran, -cc=false would end the test process here.
    run({"-batch", "gone.c", "-cc=false"});
    EXPECT_EQ(err_error_count(), 1);
}

TEST_F(AnalyzerTest, MacroUseCountsLastOneCall) {
    write_file("a.c", "");
    // What a call cut short by a crash leaves behind.
    usecount_add(usecount_set(), USE_WITHOUT_ARGUMENTS, "LEFT", 1);
    run({"-cb", "a.c"});
    Dico* counts = usecount_dico(usecount_set(), USE_WITHOUT_ARGUMENTS);
    EXPECT_FALSE(dico_contains(counts, "LEFT"));
    usecount_add(usecount_set(), USE_WITHOUT_ARGUMENTS, "LEFT", 1);
    run({"a.c"});
    EXPECT_FALSE(dico_contains(usecount_dico(usecount_set(), USE_WITHOUT_ARGUMENTS), "LEFT"));
    usecount_free_all();
    usecount_set_enabled(0);
}

} // namespace
} // namespace fen::test
