#include "support/wfile.h"

#include "support/err.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace fen;
using fen_test::read_file;
using fen_test::ScratchDir;
using fen_test::stderr_of;

namespace {

class WfileTest : public ::testing::Test {
protected:
    void SetUp() override { err_reset_for_tests(); }
    void TearDown() override { err_reset_for_tests(); }
};

TEST_F(WfileTest, WritesTruncatesAndAppends) {
    ScratchDir dir;
    std::string path = dir.write("out", "old content\n");
    struct Case {
        const char* mode;
        const char* expected;
    };
    for (Case c : {Case{"w", "new\n"}, Case{"a", "new\nnew\n"}}) {
        FILE* stream = wfile_open(path.c_str(), c.mode);
        ASSERT_NE(stream, nullptr);
        std::fputs("new\n", stream);
        std::string printed = stderr_of([&] { EXPECT_EQ(wfile_close(&stream, SEV_ERROR), 0); });
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(printed, "");
        EXPECT_EQ(read_file(path), c.expected) << c.mode;
    }
    EXPECT_EQ(err_error_count(), 0);
}

// A write of a whole buffer that fails leaves stdio nothing to fail on at
// the close: the reason must come from the write itself.
TEST_F(WfileTest, FullDeviceGivesTheSystemReason) {
    static char block[65536];
    // The device through a link of the test's own: nothing the code under
    // test does to its output can reach the device itself.
    ScratchDir dir;
    std::string full = dir / "full";
    std::filesystem::create_symlink("/dev/full", full);
    FILE* stream = wfile_open(full.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    std::fwrite(block, 1, sizeof block, stream);
    std::string printed = stderr_of([&] { EXPECT_EQ(wfile_close(&stream, SEV_ERROR), -1); });
    EXPECT_EQ(printed, full + ": Error:  No space left on device\n");
    EXPECT_EQ(err_error_count(), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(full));
}

// Under a file size limit the write stops half-way: a file the open created is
// removed, one that was there before is kept.
void write_past_the_limit(const std::string& path) {
    struct rlimit limit {
        4096, 4096
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    FILE* stream = wfile_open(path.c_str(), "w");
    if (!stream) std::_Exit(2);
    for (int i = 0; i < 10000; ++i) std::fputs("a line of the file\n", stream);
    int status = wfile_close(&stream, SEV_ERROR);
    std::_Exit(status == -1 ? (std::filesystem::exists(path) ? 3 : 0) : 4);
}

TEST_F(WfileTest, FileCutShortIsRemovedWhenTheRunMadeIt) {
    ScratchDir dir;
    std::string made = dir / "made";
    EXPECT_EXIT(write_past_the_limit(made), ::testing::ExitedWithCode(0), "made: Error:  File too large");
    std::string existing = dir.write("existing");
    EXPECT_EXIT(write_past_the_limit(existing), ::testing::ExitedWithCode(3), "existing: Error:  File too large");
}

// An append that fails half-way (a full disk) leaves the file as it was: the
// next append must not glue its rows onto a torn one.
void append_past_the_limit(const std::string& path, const std::string& before) {
    struct rlimit limit {
        4096, 4096
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    FILE* stream = wfile_open(path.c_str(), "a");
    if (!stream) std::_Exit(2);
    for (int i = 0; i < 10000; ++i) std::fputs("a row of the table\n", stream);
    int status = wfile_close(&stream, SEV_ERROR);
    std::_Exit(status == -1 ? (read_file(path) == before ? 0 : 3) : 4);
}

TEST_F(WfileTest, FailedAppendIsCutBackToTheFileAsItWas) {
    ScratchDir dir;
    const std::string before = "header\nrow 1\n";
    std::string table = dir.write("table", before);
    EXPECT_EXIT(append_past_the_limit(table, before), ::testing::ExitedWithCode(0), "table: Error:  File too large");
}

} // namespace
