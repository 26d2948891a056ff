/*
 * Checks the error reporter: what it prints to stderr, what it counts and with which status it
 * ends the process. The reporter keeps process-wide state, namely counters, switches, a hook, an
 * exit handler and the program name, so the fixture resets it around the tests. Printing is
 * compared through stderr_of, which runs a callable and returns its output. Paths that exit run
 * either as googletest death tests in a child process or with an exit handler that returns.
 */
#include "support/err.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

using namespace fen;
using fen_test::stderr_of;

namespace {

class ErrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset also empties the program name, so the name has to be set after it.
        err_reset_for_tests();
        prog_set_name("prog");
    }
    void TearDown() override { err_reset_for_tests(); }
};

// One message with its expected output and counts. A syntax error is counted twice, as an error
// and as a syntax error.
struct ReportCase {
    int severity;
    const char* message;
    const char* printed;
    int warnings; // 0 or 1
    int errors;   // 0 or 1
    int syntax;
};

TEST_F(ErrTest, ReportPrintsFirstTwoColonPiecesAndCounts) {
    // Empty pieces are skipped, so "::a:b" prints like "a:b", and a third piece is dropped. A
    // message with one piece has no subject, and the label comes first. The blank after a colon
    // belongs to the second piece, hence two spaces in "Error:  text". Severities outside the
    // known ones neither print nor count.
    const ReportCase cases[] = {
        {SEV_WARNING, "a:b", "a: Warning: b\n", 1, 0, 0},
        {SEV_WARNING, "a:b:c", "a: Warning: b\n", 1, 0, 0},
        {SEV_WARNING, "::a:b", "a: Warning: b\n", 1, 0, 0},
        {SEV_WARNING, "word:", "Warning: word\n", 1, 0, 0},
        {SEV_WARNING, "", "Warning: \n", 1, 0, 0},
        {SEV_ERROR, "no colon here", "Error(s): no colon here\n", 0, 1, 0},
        {SEV_ERROR, "f.c(3): text", "f.c(3): Error:  text\n", 0, 1, 0},
        {SEV_ERROR, "", "Error(s): \n", 0, 1, 0},
        {SEV_SYNTAX, "word: second", "word: Error:  second\n", 0, 1, 1},
        {SEV_NONE, "a:b", "", 0, 0, 0},
        {7, "a:b", "", 0, 0, 0},
        {-1, "a:b", "", 0, 0, 0},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.severity) + " " + c.message);
        err_reset_for_tests();
        prog_set_name("prog");
        EXPECT_EQ(stderr_of([&] { err_report(c.severity, c.message); }), c.printed);
        // At most one of the two counts is 1 in a case, so a summary naming both need not be
        // built.
        std::string summary = c.warnings ? "prog: 1 warning(s).\n" : c.errors ? "prog: 1 error(s).\n" : "";
        EXPECT_EQ(stderr_of([] { err_print_summary(); }), summary);
        EXPECT_EQ(err_error_count(), c.errors);
        EXPECT_EQ(err_syntax_count(), c.syntax);
        EXPECT_EQ(err_total_syntax_count(), c.syntax);
    }
}

TEST_F(ErrTest, ShortHandsUseTheirSeverity) {
    EXPECT_EQ(stderr_of([] {
                  error("e: x");
                  err_warning("w: y");
                  err_report_at(SEV_WARNING, "f.c", 1, "t");
                  err_report_at(SEV_ERROR, "g.c", 2, "u");
              }),
              "e: Error:  x\nw: Warning:  y\nf.c(1): Warning:  t\ng.c(2): Error:  u\n");
    EXPECT_EQ(err_error_count(), 2);
}

TEST_F(ErrTest, LongMessagesAndProgramNamesAreNotCut) {
    std::string long_text(40000, 'x');
    EXPECT_EQ(stderr_of([&] { error(long_text.c_str()); }), "Error(s): " + long_text + "\n");
    EXPECT_EQ(stderr_of([&] { err_report_at(SEV_ERROR, long_text.c_str(), 5, long_text.c_str()); }),
              long_text + "(5): Error:  " + long_text + "\n");
    std::string long_name(20000, 'p');
    prog_set_name(long_name.c_str());
    // The two errors reported above are still counted, hence 2.
    EXPECT_EQ(stderr_of([] { err_print_summary(); }), long_name + ": 2 error(s).\n");
}

struct HookCall {
    int severity;
    std::string file;
    int line;
    std::string message;
};
std::vector<HookCall> hook_calls;

// Copies both texts into strings, so the record does not depend on how long the reporter's
// pointers stay valid.
void record_hook(int severity, const char* file, int line, const char* message) {
    hook_calls.push_back({severity, file, line, message});
}

TEST_F(ErrTest, ReportAtCallsHookThenPrintsFileAndLine) {
    hook_calls.clear();
    err_set_report_hook(record_hook);
    EXPECT_EQ(stderr_of([] { err_report_at(SEV_ERROR, "f.c", 12, "text"); }), "f.c(12): Error:  text\n");
    // The text's own colon cuts what is printed.
    EXPECT_EQ(stderr_of([] { err_report_at(SEV_WARNING, "f.c", 3, "bad: rest"); }), "f.c(3): Warning:  bad\n");
    ASSERT_EQ(hook_calls.size(), 2u);
    EXPECT_EQ(hook_calls[0].severity, SEV_ERROR);
    EXPECT_EQ(hook_calls[0].file, "f.c");
    EXPECT_EQ(hook_calls[0].line, 12);
    EXPECT_EQ(hook_calls[1].message, "bad: rest");

    // SEV_NONE prints nothing and does not reach the hook either, so the number of recorded calls
    // stays 2.
    EXPECT_EQ(stderr_of([] { err_report_at(SEV_NONE, "f.c", 1, "x"); }), "");
    EXPECT_EQ(hook_calls.size(), 2u);
    EXPECT_EQ(err_error_count(), 1);
}

// A path or a token may hold colons; only a message's own text is cut.
TEST_F(ErrTest, SubjectsAndWholeMessagesKeepTheirColons) {
    // The lambdas capture nothing and so convert to plain function pointers.
    const struct {
        void (*report)();
        const char* printed;
    } cases[] = {
        {[] { err_report_at(SEV_ERROR, "a:b.c", 4, "bad: rest"); }, "a:b.c(4): Error:  bad\n"},
        {[] { err_report_at_whole(SEV_SYNTAX, "a:b.c", 4, "syntax error before `:'"); },
         "a:b.c(4): Error:  syntax error before `:'\n"},
        {[] { err_report_subject(SEV_WARNING, "c:/x", " is a directory."); }, "c:/x: Warning:  is a directory.\n"},
        {[] {
             // errno is set directly before the call, so that nothing in between, such as starting
             // the capture, can change it.
             errno = ENOENT;
             err_report_errno(SEV_ERROR, "d:e.c");
         },
         "d:e.c: Error:  No such file or directory\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(stderr_of(c.report), c.printed);
    EXPECT_EQ(err_syntax_count(), 1);
}

TEST_F(ErrTest, ReportErrnoAppendsSystemMessage) {
    errno = ENOENT;
    EXPECT_EQ(stderr_of([] { err_report_errno(SEV_ERROR, "in.c"); }),
              std::string("in.c: Error:  ") + std::strerror(ENOENT) + "\n");
}

TEST_F(ErrTest, DisabledWarningsAreCountedButNotPrintedNorSummarised) {
    err_set_warnings(0);
    EXPECT_EQ(stderr_of([] {
                  err_warning("a: b");
                  err_count_warning();
              }),
              "");
    EXPECT_EQ(stderr_of([] { EXPECT_EQ(err_print_summary(), 0); }), "");
    err_set_warnings(1);
    // Both warnings were counted while disabled and show up once warnings are enabled again. The
    // switch affects printing only.
    EXPECT_EQ(stderr_of([] { err_print_summary(); }), "prog: 2 warning(s).\n");
}

TEST_F(ErrTest, QuietSilencesErrorsButNotWarningsNorFatal) {
    err_set_quiet();
    // A handler that returns keeps the test alive through err_fatal below.
    err_set_exit_handler([](int) {});
    EXPECT_EQ(stderr_of([] {
                  error("a: b");
                  err_report(SEV_SYNTAX, "c: d");
                  err_print("dropped");
                  err_write("kept\n");
                  err_warning("w: x");
              }),
              "kept\nw: Warning:  x\n");
    EXPECT_EQ(err_error_count(), 2);
    // The silenced errors still count: two from above plus the fatal one make 3.
    EXPECT_EQ(stderr_of([] { err_fatal("f"); }), "prog: Error: f\nprog: 1 warning(s), 3 error(s).\n");
    err_set_verbose();
    EXPECT_EQ(stderr_of([] { error("a: b"); }), "a: Error:  b\n");
}

struct SummaryCase {
    int warnings;
    int errors;
    int warnings_enabled;
    const char* printed;
};

TEST_F(ErrTest, SummaryNamesWhatWasCounted) {
    const SummaryCase cases[] = {
        {0, 0, 1, ""},
        {3, 0, 1, "prog: 3 warning(s).\n"},
        {2, 1, 1, "prog: 2 warning(s), 1 error(s).\n"},
        {2, 1, 0, "prog: 1 error(s).\n"},
        {2, 0, 0, ""},
        {0, 4, 1, "prog: 4 error(s).\n"},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.printed);
        err_reset_for_tests();
        prog_set_name("prog");
        err_set_warnings(c.warnings_enabled);
        // Keeps the error calls below from printing outside the capture. The summary is printed
        // even when quiet.
        err_set_quiet();
        for (int i = 0; i < c.warnings; ++i) err_count_warning();
        for (int i = 0; i < c.errors; ++i) error("e");
        int result = 0;
        EXPECT_EQ(stderr_of([&] { result = err_print_summary(); }), c.printed);
        // The result depends on errors alone; warnings leave it at 0.
        EXPECT_EQ(result, c.errors != 0 ? 1 : 0);
    }
}

TEST_F(ErrTest, SyntaxCountersAndReset) {
    err_set_quiet();
    err_report(SEV_SYNTAX, "a");
    err_report(SEV_SYNTAX, "b");
    error("c");
    EXPECT_EQ(err_syntax_count(), 2);
    // Resets only the running syntax count. That count goes 2, 0, 1, the total reaches 3, and the
    // plain error brings all errors to 4.
    err_reset_syntax_count();
    err_report(SEV_SYNTAX, "d");
    EXPECT_EQ(err_syntax_count(), 1);
    EXPECT_EQ(err_total_syntax_count(), 3);
    EXPECT_EQ(err_error_count(), 4);
    EXPECT_NE(err_any_errors(), 0);
}

TEST_F(ErrTest, FatalPrintsWholeMessageSummarisesAndExitsTwo) {
    err_count_warning();
    // The child process sees the warning counted above, but its own fatal error is not added to
    // the counters here. Unlike ordinary reports, a fatal message keeps its colons.
    EXPECT_EXIT(err_fatal("a:b:c"), ::testing::ExitedWithCode(2),
                "^prog: Error: a:b:c\nprog: 1 warning\\(s\\), 1 error\\(s\\)\\.\n$");
    EXPECT_EXIT(err_report_at(SEV_FATAL, "f.c", 9, "x: y"), ::testing::ExitedWithCode(2),
                "^prog: Error: f.c\\(9\\): x: y\n");
}

std::vector<int> exit_statuses;
// Returns instead of ending the process, so code after the exit call runs on and several statuses
// can be recorded.
void record_exit(int status) {
    exit_statuses.push_back(status);
}

TEST_F(ErrTest, ReturningExitHandlerLetsFatalReturn) {
    exit_statuses.clear();
    err_set_exit_handler(record_exit);
    // The captured text is dropped; capturing only keeps it out of the test output.
    stderr_of([] { err_fatal("stop"); });
    EXPECT_EQ(exit_statuses, std::vector<int>{2});
    EXPECT_EQ(err_error_count(), 1);
}

TEST_F(ErrTest, CrashHandlerStatusDependsOnEarlierErrors) {
    const std::string internal =
        "prog: Internal error : Investigation required.\n Please contact Ostrel Merrow Support.\n";
    // With no earlier errors a crash counts as internal and exits with 4.
    EXPECT_EXIT(err_crash_handler(SIGSEGV), ::testing::ExitedWithCode(4), "^" + internal + "$");
    err_set_quiet();
    error("earlier");
    // After an earlier error the handler takes the fatal path and exits with 2. The summary shows
    // 2 errors, the earlier one and the fatal one.
    EXPECT_EXIT(err_crash_handler(SIGSEGV), ::testing::ExitedWithCode(2),
                "^prog: Error: cannot recover from earlier errors, goodbye.\nprog: 2 error\\(s\\)\\.\n$");

    exit_statuses.clear();
    err_set_exit_handler(record_exit);
    // Because the handler returns, control passes from the fatal path into the internal one, so
    // both texts appear and the statuses are 2, then 4.
    EXPECT_EQ(stderr_of([] { err_crash_handler(SIGBUS); }),
              "prog: Error: cannot recover from earlier errors, goodbye.\nprog: 2 error(s).\n" + internal);
    EXPECT_EQ(exit_statuses, (std::vector<int>{2, 4}));
}

TEST_F(ErrTest, InstalledHandlersCatchRealCrashSignals) {
    for (int signo : {SIGSEGV, SIGBUS, SIGILL}) {
        SCOPED_TRACE(signo);
        // The signal is raised in a child process, so the handlers installed there do not affect
        // the test program.
        EXPECT_EXIT(
            {
                err_install_signal_handlers();
                std::raise(signo);
            },
            ::testing::ExitedWithCode(4), "Internal error");
    }
}

TEST_F(ErrTest, ProgramExitAndName) {
    EXPECT_EXIT(program_exit(3), ::testing::ExitedWithCode(3), "");
    // A null name is ignored and the old one stays; only the reset empties it.
    prog_set_name(nullptr);
    EXPECT_STREQ(prog_name(), "prog");
    err_reset_for_tests();
    EXPECT_STREQ(prog_name(), "");
}

struct TokenCase {
    const char* text;
    const char* delimiters;
    const char* token;
};

TEST_F(ErrTest, FirstTokenKeepsDrivePrefix) {
    // A colon after a drive letter does not split when a slash and more text follow. "C:/" alone
    // has nothing after the slash and is cut to "C". With "/" as the delimiter the token is "C:".
    const TokenCase cases[] = {
        {"C:/dir/f.c:12", ":", "C:/dir/f.c"},
        {"C:\\dir:x", ":", "C:\\dir"},
        {"f.c:12", ":", "f.c"},
        {"C:/", ":", "C"},
        {"C:/dir", "/", "C:"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The function takes a mutable char*, so the literal is copied into a string first.
        std::string text = c.text;
        EXPECT_STREQ(err_first_token(text.data(), c.delimiters), c.token);
    }
}

} // namespace
