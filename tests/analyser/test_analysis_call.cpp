/*
 * Drives analyzer_run inside the test process with made-up command lines, and checks the progress
 * lines, messages, error count, cache bookkeeping and dependency record that a call leaves. The
 * usual path is write_file for the sources, then run, which captures both streams around call;
 * call adds the leading words, runs the driver and frees the job. Much of what is checked is
 * process-wide state, so it can be read after the job is gone, and two runs in one test see what
 * the first left. The last test leaves the driver out and checks the options handed to the front
 * end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analyser/analysis_call.h"
#include "analyser/incr.h"
#include "analyser/job.h"
#include "analyser/parse_file.h"
#include "analyser_fixture.h"
#include "common/model_builder.h"
#include "lexing/lex_macro.h"
#include "metrics/front_end_options.h"
#include "model/cache_digest.h"
#include "model/cache_files.h"
#include "model/cache_write.h"
#include "preprocessor/usecount.h"
#include "support/dico.h"
#include "support/err.h"
#include "support/htab.h"
#include "support/slist.h"
#include "support/str.h"

namespace fen::test {
namespace {

// Sources are empty: the driver's behaviour does not depend on what they hold.
class AnalyzerTest : public AnalyserTest {
protected:
    // The base fixture goes first, as it gives the fresh job and working directory. The model
    // session then lasts for the whole test, so several calls in one test share it.
    void SetUp() override {
        AnalyserTest::SetUp();
        cache_files_reset_for_tests();
        model_ = std::make_unique<ModelSession>();
    }
    // Undoes SetUp in reverse, the model before the base fixture. The dependency record and the
    // current cache file are dropped here because a call leaves them set for the test to read.
    void TearDown() override {
        incr_reset();
        cache_set_current_file(nullptr);
        model_.reset();
        AnalyserTest::TearDown();
    }
    // One analyser call on the words of a line.
    void call(std::vector<std::string> words) {
        // The last part of the program path, fen_vdms_cc, comes back in the cache file names the
        // tests expect, such as cache/u.fen_vdms_cc.dmp.
        words.insert(words.begin(), {"/r/bin/linux/fen_vdms_cc", "-c", "-nocccp"});
        char** argv = args(words);
        analyzer_run(argc(), argv);
        // Frees the job so that the next call of the same test builds its own; tests read the
        // error count and cache names after this point.
        job_free();
    }
    // The same, keeping stdout and stderr.
    void run(std::vector<std::string> words) {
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

// A lone source gets one line. Two sources add a heading and a closing name without its directory,
// so src/b.c ends as "b.c: "; -batch drops both additions.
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

// The progress line comes before the source is found missing, so gone.c is announced too.
TEST_F(AnalyzerTest, MissingSourceIsOneErrorAndTheNextSourceFollows) {
    write_file("b.c", "");
    run({"-batch", "gone.c", "b.c"});
    EXPECT_EQ(out, "Analyzing: gone.c...\nAnalyzing: b.c...\n");
    EXPECT_NE(messages.find("gone.c"), std::string::npos);
    EXPECT_EQ(err_error_count(), 1);
}

// A line's cache file is named after its last source and stands for all of them.
TEST_F(AnalyzerTest, CacheLoadModeTakesTheLinesValidCacheFileWhole) {
    // Named after b.c, the last source of the line "a.c b.c".
    const std::string path = "cache/b.fen_vdms_cc.dmp";
    // The cache file that a line of the same words left; its sources, missing
    // yet, keep the compile step from running.
    run({"-cacheon", "a.c", "b.c", "-cc=false"});
    // Kept across the reset below and put back with cache_set_line, so that the file written by
    // hand belongs to the line of the next run.
    CacheLineRecord line = cache_line();
    write_file("a.c", "");
    write_file("b.c", "");
    // The first run saw no sources; what was remembered of them then must not go into the cache
    // file now that they exist.
    cache_digests_forget();
    cache_files_reset_for_tests();
    cache_set_line(line);
    cache_write_file(path.c_str(), cache_line_made_from({}));
    cache_files_reset_for_tests();
    err_reset_for_tests();
    // With no error counted, -cc=false would end the process with status 1. Getting past this call
    // shows that a loaded line runs no compile step.
    run({"-cacheon", "-noupdate", "a.c", "b.c", "-cc=false"});
    EXPECT_EQ(out, "\nFenwaldor analyzing:\nLoading cache information for a.c...\na.c: \n");
    EXPECT_EQ(messages, "");
    EXPECT_EQ(cache_written_files(), (std::vector<std::string>{path}));

    struct Case {
        std::vector<std::string> line;
        std::string out;
        std::string messages;
    };
    // "b.c a.c" looks for the file of a.c, which does not exist, and after that a.c is analysed
    // without a look at the cache. "b.c" alone finds the file, but it was made from a.c and b.c,
    // so it is refused with a warning on stderr.
    cache_files_reset_for_tests();
    for (const Case& c : std::vector<Case>{
             {{"b.c", "a.c"},
              "Loading cache information for b.c...\nNo cache file cache/a.fen_vdms_cc.dmp, re-analysing b.c...\n"
              "Analyzing: a.c...\n",
              ""},
             {{"b.c"},
              "Loading cache information for b.c...\n",
              path + ": Warning:  made from other sources, re-analysing b.c\n"}}) {
        // Empties the list of written files, which must hold nothing from an earlier case when it
        // is compared below.
        cache_files_reset_for_tests();
        std::vector<std::string> words{"-batch", "-cacheon", "-noupdate"};
        words.insert(words.end(), c.line.begin(), c.line.end());
        run(words);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(cache_written_files(), std::vector<std::string>{});
    }
    cache_files_reset_for_tests();
    // A version the loader does not accept: the source is analysed again, and the file stays the
    // current cache file.
    write_file(path, "v 3\n");
    run({"-batch", "-cacheon", "-noupdate", "b.c"});
    EXPECT_EQ(out, "Loading cache information for b.c...\nObsolete cache version, re-analysing b.c...\n");
    EXPECT_STREQ(cache_current_file(), path.c_str());
}

// Both sources are called u.c, so both lines lead to cache/u.fen_vdms_cc.dmp. The first run claims
// the name, and the second is refused before it announces a source. A cache reset between the runs
// would lose the claim.
TEST_F(AnalyzerTest, TwoLinesOfOneCacheFileAreAnError) {
    write_file("d1/u.c", "");
    write_file("d2/u.c", "");
    run({"-cacheon", "d1/u.c"});
    EXPECT_EQ(err_error_count(), 0);
    run({"-cacheon", "d2/u.c"});
    EXPECT_EQ(messages, "cache/u.fen_vdms_cc.dmp: Error:  would be written by two lines, for d1/u.c and for d2/u.c; "
                        "give one of them its own -o\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(err_error_count(), 1);
}

// Every source, every file read; the places a file the line would read was
// looked for in vain are kept apart. The cache file is the run driver's to add.
TEST_F(AnalyzerTest, DependencyRecordOfACachedLine) {
    write_file("a.c", "");
    write_file("b.c", "");
    write_file("d.def", "");
    write_file("m.lst", "NAME\n");
    // The record takes its name from b.c, the last source. Its inputs do not follow the order of
    // the words: m.lst comes before d.def.
    run({"-cacheon", "-ddef", "d.def", "-mac", "m.lst", "a.c", "b.c"});
    ASSERT_EQ(incr_write(), 0);
    EXPECT_EQ(read_file("cache/b.fen_vdms_cc"),
              "incr::DepCommandLine {/r/bin/linux/fen_vdms_cc} {-c} {-nocccp} {-cacheon} {-ddef} {d.def} {-mac} "
              "{m.lst} {a.c} {b.c}\n"
              "incr::DepMainInput {a.c}\n"
              "incr::DepMainInput {b.c}\n"
              "incr::DepInput {m.lst}\n"
              "incr::DepInput {d.def}\n");
    std::vector<std::string> looked_for;
    for (const SListCell* cell = incr_looked_for()->head; cell; cell = cell->next)
        looked_for.emplace_back(static_cast<const char*>(cell->element));
    // The dialect's ignore file, in the working and home directories; the
    // files found were looked for nowhere else.
    ASSERT_EQ(looked_for.size(), 2u) << ::testing::PrintToString(looked_for);
    // Only the start of the ignore file's name is fixed here; the second entry must be the same
    // name under HOME.
    EXPECT_EQ(looked_for[0].substr(0, 8), ".fen_cc_");
    EXPECT_EQ(looked_for[1], std::string(std::getenv("HOME")) + "/" + looked_for[0]);
}

TEST_F(AnalyzerTest, MacroNameListBelongsToOneCall) {
    write_file("a.c", "");
    // Mixes double spaces, a newline and a tab as separators, and adds a name of 300 letters that
    // must stay whole. The count of 4 then rules out empty or split names.
    write_file("names.lst", "ALPHA  BETA\n\tGAMMA " + std::string(300, 'L') + "\n");
    run({"-mac", "names.lst", "a.c"});
    HashTable* names = lex_macro_names();
    ASSERT_NE(names, nullptr);
    for (const std::string& name : std::vector<std::string>{"ALPHA", "BETA", "GAMMA", std::string(300, 'L')}) {
        EXPECT_TRUE(htab_contains(names, name.c_str())) << name;
    }
    EXPECT_EQ(names->entry_count, 4);
    run({"a.c"});
    EXPECT_EQ(lex_macro_names(), nullptr);
}

using AnalyzerDeathTest = AnalyzerTest;

TEST_F(AnalyzerDeathTest, CompileStepStatuses) {
    write_file("a.c", "");
    // The script kills itself, so the compile step ends by signal 9 and the expected status is 128
    // + 9 = 137; 127 is the shell's status for a command not found.
    write_file("kill.sh", "#!/bin/sh\nkill -9 $$\n");
    chmod("kill.sh", 0755);
    run({"-batch", "a.c", "-cc=true"});
    EXPECT_EQ(err_error_count(), 0);
    struct Case {
        std::string compiler;
        int status;
    };
    const std::vector<Case> cases = {{"-cc=false", 1}, {"-cc=./kill.sh", 137}, {"-cc=no-such-compiler", 127}};
    for (const Case& c : cases) {
        // Uses call, not run: the death test matches the child's stderr, which run would capture.
        EXPECT_EXIT(call({"-batch", "a.c", c.compiler}), testing::ExitedWithCode(c.status), "during compilation")
            << c.compiler;
    }
}

// -cc=false would end the process with status 1, so reaching the check proves that the step was
// skipped.
TEST_F(AnalyzerTest, NoCompileStepAfterAnError) {
    write_file("a.c", "");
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
    // The name is planted again to check a call without -cb as well.
    usecount_add(usecount_set(), USE_WITHOUT_ARGUMENTS, "LEFT", 1);
    run({"a.c"});
    EXPECT_FALSE(dico_contains(usecount_dico(usecount_set(), USE_WITHOUT_ARGUMENTS), "LEFT"));
    // The counts and their switch are process-wide, so both are put back by hand.
    usecount_free_all();
    usecount_set_enabled(0);
}

// The front end reads the job only through the options each source hands it.
TEST_F(AnalyzerTest, EachSourceHandsTheFrontEndItsNameSwitchAndInputs) {
    // Three roles: a.c is a source of the job, h.h a recorded input, and other.c neither, which
    // gives an empty answer. The source is recognised even when spelled ./a.c.
    for (const char* file : {"a.c", "h.h", "other.c"}) write_file(file, "");
    job_add_source("a.c");
    incr_init();
    incr_add_input("h.h");
    job_set_no_condition(0);
    parse_file_state.source_name = str_dup("a");
    parse_file_init();
    EXPECT_STREQ(front_end_options.source_name, "a");
    EXPECT_FALSE(front_end_options.no_condition);
    ASSERT_NE(front_end_options.read_file_at, nullptr);
    EXPECT_EQ(front_end_options.read_file_at("./a.c"), "the source a.c");
    EXPECT_EQ(front_end_options.read_file_at("h.h"), "the file h.h the analysis reads");
    EXPECT_EQ(front_end_options.read_file_at("other.c"), "");
    parse_file_cleanup();
    EXPECT_EQ(front_end_options.source_name, nullptr);
    // parse_file_cleanup clears the front end's name but leaves this copy to the test, which frees
    // it afterwards.
    std::free(parse_file_state.source_name);
    parse_file_state.source_name = nullptr;
}

} // namespace
} // namespace fen::test
