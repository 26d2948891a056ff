/*
 * Checks how a file of excluded and included names is read, how it answers queries and how
 * decisions are listed. The reader keeps process-wide state: a path is configured, the file is
 * read, and then exclist_is_excluded combines the entries with the default given by the caller.
 * Messages are watched twice, through the hook that fills reported and through the captured
 * standard error. TearDown drops the entries, closes the listing and clears the path, so that
 * tests do not affect one another.
 */
#include "results/exclist.h"

#include "support/err.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fen;
using fen_test::ScratchDir;

namespace {

struct Reported {
    int severity;
    int line;
    std::string message;
};

// Filled by the hook, which has no argument for a place of its own to store into.
std::vector<Reported> reported;

void remember(int severity, const char*, int line, const char* message) {
    reported.push_back({severity, line, message});
}

class Exclist : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        prog_set_name("prog");
        // The hook receives the whole message, while the printed form keeps only part of it, so
        // the exact wording can be compared only here.
        err_set_report_hook(remember);
        reported.clear();
    }
    void TearDown() override {
        exclist_free();
        exclist_close_listing();
        exclist_configure_file(nullptr);
        err_reset_for_tests();
    }

    void read(const std::string& content) {
        exclist_configure_file(dir.write("excluded", content).c_str());
        ::testing::internal::CaptureStderr();
        exclist_read_file();
        printed = ::testing::internal::GetCapturedStderr();
    }

    ScratchDir dir;
    std::string printed;
};

// The directives mix letter case, blanks and a tab, and names carry trailing blanks or a comment.
// The doubled slash inside src//gen/ does not start a comment, since src/gen/x.c is found excluded
// later.
const char* const example = "// what stays out\n"
                            "< EXCLUDED \t Directory >\n"
                            "src//gen/\n"
                            "lib\n"
                            "<included directory>\n"
                            "lib/keep\n"
                            "<excluded file>\n"
                            "lib/keep/b.c   \n"
                            "<excluded component>\n"
                            "main\n"
                            "<included class>\n"
                            "Widget // the one we want\n";

TEST_F(Exclist, NearestEntryDecidesFilesComponentsAndClasses) {
    read(example);
    EXPECT_EQ(printed, "");
    struct Query {
        int32_t default_result;
        const char* name;
        uint32_t kind;
        int32_t expected;
    };
    // Where the default and the expected result differ, an entry has decided; equal values alone
    // do not show that. For example lib/keep/deep/c.c starts from 1, has lib excluded and lib/keep
    // included above it, and ends at 0.
    const Query queries[] = {
        {0, "src/gen/x.c", EXCL_FILE, 1},
        {0, "lib/a.c", EXCL_FILE, 1},
        {1, "lib/keep/deep/c.c", EXCL_FILE, 0}, // the inner directory is nearer
        {0, "lib/keep/b.c", EXCL_FILE, 1},      // its own entry
        {1, "other/z.c", EXCL_FILE, 1},
        {0, "other/w.c", EXCL_FILE, 0}, // an undecided directory gives each call's default
        {0, "top.c", EXCL_FILE, 0},
        {0, "/abs/olute.c", EXCL_FILE, 0},
        {0, "src//gen/", EXCL_DIRECTORY, 1},
        {0, "main", EXCL_COMPONENT, 1},
        {1, "Widget", EXCL_CLASS, 0},
        {1, "Widget", EXCL_COMPONENT, 1}, // an entry of another kind does not decide
        {0, "nothing", EXCL_COMPONENT, 0},
        {1, "nothing", EXCL_COMPONENT, 1},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        EXPECT_EQ(exclist_is_excluded(q.default_result, q.name, q.kind), q.expected);
    }
}

TEST_F(Exclist, SyntaxErrorsSkipTheLineAndReadingGoesOn) {
    read("orphan\n"
         "<>\n"
         "<excluded>\n"
         "<hidden file>\n"
         "<excluded thing>\n"
         "<excluded file x>\n"
         "<excluded component\n"
         "<excluded file> skipped\n"
         "./a.c more\n"
         "<excluded directory>\n"
         "./a.c\n");
    const std::string prefix = "Error in excluded components file : ";
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "<[ excluded / included ] [ directory / file / class / component ] > expected, orphan found"},
        {2, "[ excluded / included ] [ directory / file / class / component ] > missing"},
        {3, "[ directory / file / class / component ] > missing"},
        {4, "[ excluded / included ] expected, hidden found"},
        {5, "[ directory / file / class / component ] expected, thing found"},
        {6, "\">\" expected, x> found"},
        {7, "\">\" missing"},
        {8, "only one directive per line"},
        {9, "only one name per line"},
        {11, "./a.c already found"},
    };
    ASSERT_EQ(reported.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reported[i].line, expected[i].first);
        EXPECT_EQ(reported[i].message, prefix + expected[i].second);
        // The last message concerns a repeated name, which is only a warning; the others are
        // syntax errors.
        EXPECT_EQ(reported[i].severity, i + 1 == expected.size() ? SEV_WARNING : SEV_ERROR);
    }
    // The reporter keeps the text before the message's own colon.
    std::string path = dir / "excluded";
    EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), path + "(1): Error:  Error in excluded components file \n");
    EXPECT_NE(printed.find(path + "(11): Warning:  Error in excluded components file \n"), std::string::npos);
    // The directive of line 8 holds for line 9, whose name is kept; the file
    // entry wins over the later directory of the same name.
    EXPECT_EQ(exclist_is_excluded(0, "./a.c", EXCL_FILE), 1);
    // The repeated name did not become a directory entry, so the query falls back on its default
    // of 0.
    EXPECT_EQ(exclist_is_excluded(0, "./a.c", EXCL_DIRECTORY), 0);
}

TEST_F(Exclist, UnreadablePathsLeaveNothingExcluded) {
    // The configured path is an existing directory, which is not a readable list and gets its own
    // message.
    exclist_configure_file(dir.path().c_str());
    ::testing::internal::CaptureStderr();
    exclist_read_file();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error(s): Inaccessible '" + dir.path() + "' file.\n");
    // With no entries loaded the caller's default of 1 comes back unchanged.
    EXPECT_EQ(exclist_is_excluded(1, "x.c", EXCL_FILE), 1);
    exclist_free();

    exclist_configure_file((dir / "missing").c_str());
    ::testing::internal::CaptureStderr();
    exclist_read_file();
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    // A missing file also takes the configured file out of use.
    EXPECT_EQ(exclist_file_in_use(), 0);
}

TEST_F(Exclist, ListingWritesDirectivesOnChangeAndFilesAsComments) {
    read(example);
    std::string listing = dir / "listing";
    exclist_configure_listing(listing.c_str());
    exclist_open_listing();
    // A directive is written only when the kind or the decision changes, so main and parse share
    // the first one.
    exclist_write_entry(EXCL_COMPONENT, 1, "main");
    exclist_write_entry(EXCL_COMPONENT, 1, "parse");
    exclist_write_entry(EXCL_CLASS, 0, "Widget");
    exclist_write_entry(EXCL_FILE, 1, "a.c");
    // An unknown kind and a null name are passed over without a line or a directive.
    exclist_write_entry(5, 1, "ignored");
    exclist_write_entry(EXCL_FILE, 1, nullptr);
    // While the listing is open a file query also lists the directory it looked up, so these calls
    // are made for that effect and their results are dropped.
    exclist_is_excluded(0, "lib/a.c", EXCL_FILE);
    exclist_is_excluded(0, "lib/b.c", EXCL_FILE); // the same directory is not listed again
    exclist_is_excluded(0, "lib/keep/c.c", EXCL_FILE);
    // No entry covers elsewhere, so the default of 0 decides and it joins lib/keep under the same
    // included directive.
    exclist_is_excluded(0, "elsewhere/c.c", EXCL_FILE);
    // The listing must be closed before it is read, or buffered lines could still be missing from
    // the file.
    exclist_close_listing();
    // File and directory lines are comments in the list format, so reading this listing back would
    // take in just the component and class entries.
    EXPECT_EQ(fen_test::read_file(listing), "<excluded component>\n"
                                            "main\n"
                                            "parse\n"
                                            "<included class>\n"
                                            "Widget\n"
                                            "// <excluded file>\n"
                                            "// a.c\n"
                                            "// <excluded directory>\n"
                                            "// ./lib\n"
                                            "// <included directory>\n"
                                            "// ./lib/keep\n"
                                            "// ./elsewhere\n");
}

TEST_F(Exclist, ListingThatCannotBeOpenedIsSwitchedOff) {
    // A directory cannot be opened for writing, which makes the open fail.
    exclist_configure_listing(dir.path().c_str());
    ::testing::internal::CaptureStderr();
    exclist_open_listing();
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(exclist_listing_on(), 0);
}

} // namespace
