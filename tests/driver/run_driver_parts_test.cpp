// The run driver's own small pieces: names, bookkeeping and the violation
// outputs' failure paths. The whole run is covered by tests/e2e.
#include "driver/usage.h"
#include "model/cache_digest.h"
#include "model/cache_files.h"
#include "model/cache_write.h"
#include "model/model_create.h"
#include "model/tcl_constants.h"
#include "rules/rule_definition_file.h"
#include "rules/violation_output.h"
#include "support/err.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fen {
namespace {

// The cut falls at the last dot after the last slash, and a dot that opens the component does not
// count: a.b.c gives a.b, .hidden stays whole, and a path that ends in a slash gives an empty
// name.
TEST(RunDriverNames, ProgramBaseNameCutsTheLastExtensionOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/opt/t/bin/linux/fen_vdms_cc", "fen_vdms_cc"},
        {"fen_vdms_cc.exe", "fen_vdms_cc"},
        {"a.b.c", "a.b"},
        {"dir.d/prog", "prog"},
        {"/x/.hidden", ".hidden"},
        {"/x/y/", ""},
    };
    for (const Case& c : cases) {
        // The literal is copied first, so the function gets a writable buffer and the table stays
        // as it is.
        std::string path = c.path;
        EXPECT_STREQ(program_base_name(path.data()), c.name) << c.path;
    }
}

// The dot must lie in the last component and have a character before it there. In res.d/viol it
// belongs to the directory, and .tab would leave nothing in front, so both give the empty string.
TEST(RunDriverNames, OldFormatNameCutsOnlyInTheLastComponent) {
    struct Case {
        const char* file_of_errors;
        const char* old_name; // "" = no old-format file
    };
    const Case cases[] = {
        {"out.txt", "out"}, {"res/v.tab", "res/v"}, {"a.b.c", "a.b"},   {"out", ""},
        {"res.d/viol", ""}, {".tab", ""},           {"res.d/.tab", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(violation_output_old_name(c.file_of_errors), c.old_name) << c.file_of_errors;
}

// The record of cache files outlives a single test, so it is reset before and after each one. The
// model and the Tcl constants that a reload makes are released here too.
class CacheFilesTest : public ::testing::Test {
protected:
    // The reload makes the shared Tcl constants.
    static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); }
    void SetUp() override { cache_files_reset_for_tests(); }
    void TearDown() override {
        model_destroy();
        rule_free_tcl_constants();
        cache_files_reset_for_tests();
    }
};

// A second name replaces the first, and null clears the record instead of leaving the last name in
// place.
TEST_F(CacheFilesTest, CurrentFileIsReplacedAndCleared) {
    cache_set_current_file(strdup("a.dmp"));
    cache_set_current_file(strdup("b.dmp"));
    EXPECT_STREQ(cache_current_file(), "b.dmp");
    cache_set_current_file(nullptr);
    EXPECT_EQ(cache_current_file(), nullptr);
}

TEST_F(CacheFilesTest, WrittenFilesAreCopiedInOrderAndReloadedInOrderEachOnce) {
    char dir_template[] = "/tmp/fen-cache-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    std::string dir = dir_template;
    char name[256];
    // "b" comes first and twice, so both rules show: the order of adding is kept rather than
    // sorted, and three records lead to two loads.
    for (const char* stem : {"b", "a", "b"}) {
        std::snprintf(name, sizeof name, "%s/%s.dmp", dir.c_str(), stem);
        std::ofstream(name) << "x\n";
        cache_add_written_file(name);
    }
    // A list that kept the pointer instead of the text would now hold this word in place of the
    // file names.
    std::strcpy(name, "overwritten");
    ASSERT_EQ(cache_written_files().size(), 3u);

    // None of them is a cache file: the reload says so, and the rules must not run.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cache_reload_all());
    std::string printed = testing::internal::GetCapturedStdout();
    std::string refused = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed,
              "\nLoading cache information from " + dir + "/b.dmp\nLoading cache information from " + dir + "/a.dmp\n");
    EXPECT_EQ(refused, dir + "/b.dmp: Error:  damaged (no version record at byte 0), not loaded\n" + dir +
                           "/a.dmp: Error:  damaged (no version record at byte 0), not loaded\n");
    // The list still names b.dmp twice; the second removal fails and its result is ignored. The
    // files must go before the folder, which can only be removed empty.
    for (const std::string& file : cache_written_files()) std::remove(file.c_str());
    std::remove(dir.c_str());
}

// A file that a concurrent run rewrote for its own line, or whose input
// changed since, is not this line's model.
TEST_F(CacheFilesTest, TheReloadRefusesAFileNotValidForItsLine) {
    char dir_template[] = "/tmp/fen-cache-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    std::string dir = dir_template;
    std::string path = dir + "/u.dmp";
    std::string header = dir + "/h.h";
    std::ofstream(header) << "#define K 1\n";
    std::filesystem::create_directory(dir + "/d2");
    std::ofstream(dir + "/d2/u.c") << "int u;\n";
    // An empty model is enough, since the cases below differ in the line and the inputs, not in
    // the content.
    model_create_empty();
    cache_set_line({{"d2/u.c"}, {dir + "/d2/u.c"}, {}});
    // The file is written for the line set just above, with the header named as an input, so a
    // later change of the header can be noticed.
    ASSERT_EQ(cache_write_file(path.c_str(), cache_line_made_from({header})), 1);
    model_destroy();
    struct Case {
        CacheLineRecord line;
        const char* change; // what happens to the header before the reload
        std::string refused;
    };
    // One line that fits, then another source path, an added option and a changed header. The
    // header case stands last because the header is not put back afterwards.
    for (const Case& c :
         {Case{{{"d2/u.c"}, {dir + "/d2/u.c"}, {}}, "", ""},
          Case{{{"d1/u.c"}, {dir + "/d1/u.c"}, {}}, "", "made from other sources"},
          Case{{{"-DK=2", "d2/u.c"}, {dir + "/d2/u.c"}, {}}, "", "made for another line"},
          Case{{{"d2/u.c"}, {dir + "/d2/u.c"}, {}}, "#define K 2\n", "made before " + header + " changed"}}) {
        // The reset drops the record of the round before, so the reload sees this one file under
        // this one line.
        cache_files_reset_for_tests();
        cache_set_line(c.line);
        cache_add_written_file(path.c_str());
        if (*c.change) {
            std::ofstream(header) << c.change;
            // Without this the reload could still compare against a digest taken before the header
            // was rewritten.
            cache_digests_forget();
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // An empty text stands for acceptance, so it decides the expected result as well as the
        // expected message.
        EXPECT_EQ(cache_reload_all(), c.refused.empty());
        // The progress text is not checked, but the capture must end before the next round can
        // start another.
        testing::internal::GetCapturedStdout();
        std::string refused = testing::internal::GetCapturedStderr();
        EXPECT_EQ(refused, c.refused.empty() ? "" : path + ": Error:  " + c.refused + ", not loaded\n");
        model_destroy();
        rule_free_tcl_constants();
    }
    cache_digests_forget();
    std::filesystem::remove_all(dir);
}

// The per-line models and constants are gone by now: the rules must get
// their own, never freed ones.
TEST_F(CacheFilesTest, ReloadWithNothingRecordedStillMakesAModel) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(cache_reload_all());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(model_builtins.application, nullptr);
    EXPECT_NE(model_builtins.scope_global, nullptr);
    EXPECT_TRUE(rule_constants.ready);
}

// Null is ignored both before and after a real name, and second.def does not displace first.def.
TEST(RuleDefinitionFile, FirstNameOfTheRunIsKept) {
    rule_definition_file_reset_for_tests();
    EXPECT_EQ(rule_definition_file(), nullptr);
    const char* names[] = {nullptr, "first.def", "second.def", nullptr};
    for (const char* name : names) rule_remember_definition_file(name);
    EXPECT_STREQ(rule_definition_file(), "first.def");
    rule_definition_file_reset_for_tests();
}

// Output that cannot reach the disk is an error at close, never a silent loss.
TEST(ViolationOutput, WriteFailureIsReportedWhenClosed) {
    // The count is cleared first, so the 1 expected below is this test's own error.
    err_reset_for_tests();
    unsetenv("OLD_VIOLATION_FORMAT");
    // The device through a link of the test's own.
    char dir_template[] = "/tmp/fen-table-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    std::string full = std::string(dir_template) + "/full";
    // On Linux the device can be opened, but each write to it fails for lack of space.
    std::filesystem::create_symlink("/dev/full", full);
    // Capturing flushes every stream: start it before anything is written.
    testing::internal::CaptureStderr();
    // Opening succeeds even here; the message must be out once by the time the close returns.
    ASSERT_EQ(violation_output_open(full.c_str(), true), 1);
    violation_output_close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), full + ": Error:  No space left on device\n");
    EXPECT_EQ(err_error_count(), 1);
    EXPECT_EQ(violation_output.table, nullptr);
    err_reset_for_tests();
    // This removes the link, not the device it points to.
    std::filesystem::remove_all(dir_template);
}

// Without a header the rows already in the table stay; with one the table starts afresh.
TEST(ViolationOutput, HeaderIsOnDiskOnceOpenedAndNoheaderAppends) {
    unsetenv("OLD_VIOLATION_FORMAT");
    char dir_template[] = "/tmp/fen-table-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    std::string table = std::string(dir_template) + "/v.tab";
    std::ofstream(table) << "old row\n";
    // The file is read through a stream of its own, so only what the output has already flushed
    // can be seen.
    auto on_disk = [&] {
        std::ifstream in(table);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    ASSERT_EQ(violation_output_open(table.c_str(), false), 1);
    EXPECT_EQ(on_disk(), "old row\n");
    violation_output_close();

    ASSERT_EQ(violation_output_open(table.c_str(), true), 1);
    // The header is read before the close, which shows that opening alone puts it on disk.
    std::string header = on_disk();
    violation_output_close();
    std::size_t date_line = header.find("DATE string \"");
    ASSERT_NE(date_line, std::string::npos);
    // The date differs from run to run, so that line is replaced by a fixed one before the
    // comparison.
    header.replace(date_line, header.find('\n', date_line) - date_line, "DATE string \"@\"");
    EXPECT_EQ(header, "TRV VIEW\nAPPLICATION string \"\"\nDATE string \"@\"\nCOLUMNS 5\n"
                      "module\tcomponent\tline\trulename\tviolation\nstring\tstring\tinteger\tstring\tstring\nDATA\n");
    std::remove(table.c_str());
    std::remove(dir_template);
}

// A failed open returns 0 and reports at once, not at the close.
TEST(ViolationOutput, UnopenableTableFileFails) {
    unsetenv("OLD_VIOLATION_FORMAT");
    testing::internal::CaptureStderr();
    EXPECT_EQ(violation_output_open("/nonexistent-dir/v.tab", true), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "/nonexistent-dir/v.tab: No such file or directory\n");
}

} // namespace
} // namespace fen
