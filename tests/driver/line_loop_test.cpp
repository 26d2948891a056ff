// The run driver's line loop with stand-in analysers: argument vectors,
// recovery around each line, and the per-line model cache bookkeeping.
#include "analyser/job.h"
#include "common/crash_helpers.h"
#include "driver/run_driver.h"
#include "model/cache_files.h"
#include "model/model_create.h"
#include "model/tcl_constants.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fen {
namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;
std::vector<Words> calls;
fs::path cache_dir;

int record_call(int argc, char** argv) {
    EXPECT_EQ(argv[argc], nullptr);
    // Copies the words into strings, so the record does not depend on the loop keeping its
    // argument vector.
    calls.emplace_back(argv, argv + argc);
    return 0;
}

// A crashing line never reaches record_call and so leaves no entry in calls. The argc check
// matters for an empty line, which brings only the program and "-c".
int crash_on_request(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[2], "crash") == 0) test::crash_segv();
    if (argc > 2 && std::strcmp(argv[2], "overflow") == 0) test::crash_overflow();
    return record_call(argc, argv);
}

// A cached line: its one word names the cache file and says how the line goes.
int cached_analysis(int argc, char** argv) {
    record_call(argc, argv);
    analysis_job.cache_on = 1;
    std::string word = argv[2];
    if (word == "unreadable")
        error("unreadable.c: cannot be read");
    else if (word == "syntax")
        err_report(SEV_SYNTAX, "syntax.c(1): syntax error");
    else if (word == "corrupt")
        model_builtins.application = reinterpret_cast<Application*>(std::uintptr_t{16});
    // The path is a temporary that dies with this statement, so a heap copy is passed, and it is
    // not freed here.
    cache_set_current_file(strdup((cache_dir / (word + ".dmp")).c_str()));
    // The crash comes after the cache file is named, so a missing dump cannot be put down to a
    // missing name.
    if (word == "crash") test::crash_segv();
    return 0;
}

// A line's word says whether it asks for the cache.
int cache_as_asked(int argc, char** argv) {
    record_call(argc, argv);
    analysis_job.cache_on = std::strcmp(argv[2], "cached") == 0;
    return 0;
}

// Signal handlers are installed once for the suite, while each test gets its own model, cache
// folder and cleared error, job and cache state.
class LineLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::install_crash_handlers();
        // This fixture makes its model without a ModelSession, so it has to set up Tcl itself
        // before SetUp creates the constants.
        Tcl_FindExecutable(nullptr);
    }
    static void TearDownTestSuite() { test::restore_default_crash_handlers(); }

    void SetUp() override {
        err_reset_for_tests();
        job_reset_for_tests();
        cache_files_reset_for_tests();
        calls.clear();
        char dir_template[] = "/tmp/fen-lines-XXXXXX";
        ASSERT_NE(mkdtemp(dir_template), nullptr);
        // mkdtemp has replaced the X's in the array by now, so this is the real folder name.
        cache_dir = dir_template;
        model_create();
        rule_init_tcl_constants();
    }

    void TearDown() override {
        // Runs even when the loop has already released the model, as the cached-lines test expects
        // it to.
        model_destroy();
        rule_free_tcl_constants();
        cache_files_reset_for_tests();
        job_reset_for_tests();
        fs::remove_all(cache_dir);
        err_reset_for_tests();
    }

    // Runs the loop over the text as the file of C files; returns its stderr.
    std::string run_lines(std::string text, AnalyzerFn analyzer) {
        // The stream reads the string's own buffer, which is why text is taken by value and lives
        // until after fclose. The size leaves out the terminating null.
        FILE* file_of_C = fmemopen(text.data(), text.size(), "r");
        testing::internal::CaptureStderr();
        run_driver_analyse_lines(file_of_C, "files.lst", program, analyzer);
        std::fclose(file_of_C);
        return testing::internal::GetCapturedStderr();
    }

    // An array rather than a literal, so that it can be passed as a writable char*. The path takes
    // 31 of the 32 bytes with its null.
    char program[32] = "/opt/fen/bin/linux/fen_vdms_cc";
};

TEST_F(LineLoopTest, EveryLineBecomesOneArgumentVector) {
    std::string long_line;
    Words long_words{program, "-c"};
    for (int i = 0; i < 3000; ++i) {
        // The 3000 names come to 28890 characters on a single line, so a fixed line buffer of
        // ordinary size would cut it. The blank after the last name must not yield an empty word.
        long_line += "src" + std::to_string(i) + ".c ";
        long_words.push_back("src" + std::to_string(i) + ".c");
    }
    // Six lines go in and six vectors come out: blanks and tabs both separate words, the two lines
    // without words still cause a call, the carriage return stays part of "b.c\r", and the last
    // line needs no newline.
    EXPECT_EQ(run_lines("a.c -DX=1\t-nocccp\n\n \t \nb.c\r\n" + long_line + "\nlast.c", record_call), "");
    std::vector<Words> expected{
        {program, "-c", "a.c", "-DX=1", "-nocccp"},
        {program, "-c"},
        {program, "-c"},
        {program, "-c", "b.c\r"},
        long_words,
        {program, "-c", "last.c"},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(LineLoopTest, CrashInALineIsReportedOnceAndTheNextLinesGoOn) {
    std::string text;
    // Repeating the crash shows that recovery is armed again for each line; a single crash would
    // not reveal a signal left blocked after the first jump out of the handler.
    for (int i = 0; i < 10; ++i) text += "crash\nafter" + std::to_string(i) + ".c\n";
    // Exhausting the stack is a different case from a bad write, since a handler can run then only
    // on a separate signal stack.
    text += "overflow\nlast.c\n";
    std::string report;
    for (int i = 0; i < 11; ++i) report += "Error(s): Exception occurred. Recovering...\n";
    EXPECT_EQ(run_lines(text, crash_on_request), report);
    // Of the 22 lines, 11 crash before they are recorded, which leaves the ten "after" lines and
    // last.c.
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_EQ(calls.back(), (Words{program, "-c", "last.c"}));
    // Each recovered crash raises the syntax count as well as the error count, hence 11 in both.
    EXPECT_EQ(err_total_syntax_count(), 11);
    EXPECT_EQ(err_error_count(), 11);
    EXPECT_FALSE(recovery_armed());
}

TEST_F(LineLoopTest, LinesDisagreeingOnTheCacheAreReportedOnce) {
    EXPECT_EQ(run_lines("cached\ncached\nplain\ncached\nplain\n", cache_as_asked),
              "files.lst(3): Warning:  the lines of the file of C files disagree on -cacheon, so models of earlier "
              "lines may be lost\n");
    // Lines that all leave the cache off agree with each other, so nothing is written.
    EXPECT_EQ(run_lines("plain\nplain\n", cache_as_asked), "");
}

TEST_F(LineLoopTest, CachedLinesAreDumpedUnlessTheyHadOtherErrors) {
#if defined(__SANITIZE_ADDRESS__)
    // The corrupt line's model is abandoned by the crash in its deletion,
    // with what the deletion held at that moment.
    __lsan::ScopedDisabler abandoned_model;
#endif
    // The value is the word of the fourth line, so the write of that line's dump crashes and the
    // other lines' dumps are left alone.
    setenv("FEN_CRASH_CACHE_WRITE", "fen-test-dump-segv", 1);
    std::string report =
        run_lines("first\nunreadable\nsyntax\nfen-test-dump-segv\ncrash\ncorrupt\nlast\n", cached_analysis);
    unsetenv("FEN_CRASH_CACHE_WRITE");
    // One crash in the forced dump, one in the analysis, two (dump, release) for the corrupt model.
    std::string recovered;
    for (int i = 0; i < 4; ++i) recovered += "Error(s): Exception occurred. Recovering...\n";
    EXPECT_EQ(report, "unreadable.c: Error:  cannot be read\n"
                      "syntax.c(1): Error:  syntax error\n" +
                          recovered);
    // The syntax line is expected here although it reported an error: syntax errors do not stop a
    // dump, while the other kind, from the unreadable line, does. That "last" is dumped shows the
    // loop has a usable model again after the corrupt one.
    std::vector<std::string> expected;
    for (const char* name : {"first", "syntax", "last"})
        expected.push_back((cache_dir / (std::string(name) + ".dmp")).string());
    EXPECT_EQ(cache_written_files(), expected);
    EXPECT_FALSE(fs::exists(cache_dir / "unreadable.dmp"));
    EXPECT_FALSE(fs::exists(cache_dir / "crash.dmp")) << "a crashed analysis is not dumped";
    for (const char* name : {"fen-test-dump-segv", "corrupt"})
        EXPECT_FALSE(fs::exists(cache_dir / (std::string(name) + ".dmp"))) << "a crashed dump leaves no partial file";
    EXPECT_EQ(model_builtins.application, nullptr) << "every cached line's model is released";
    // The Tcl constants are released along with the model, not kept for a later line.
    EXPECT_FALSE(rule_constants.ready);
}

} // namespace
} // namespace fen
