/*
 * Checks the time stamps of files, written as month, day, two-digit year and time, and the literal
 * that replaces them when the switch is on or the file can't be read. The switch and the time zone
 * are state of the whole process, so the fixture sets the zone to UTC and puts both back after
 * each test.
 */
#include "support/datestamp.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>
#include <memory>
#include <regex>
#include <string>

using namespace fen;
using fen_test::EnvGuard;
using fen_test::ScratchDir;

namespace {

class DatestampTest : public ::testing::Test {
protected:
    // The guard, a member, has already set TZ when this runs; tzset makes the C library take it
    // up.
    void SetUp() override { tzset(); }
    void TearDown() override {
        datestamp_set_fixed(0);
        // The guard must go first, so that the second tzset reads the restored TZ.
        utc.reset();
        tzset();
    }
    std::unique_ptr<EnvGuard> utc = std::make_unique<EnvGuard>("TZ", "UTC");
    ScratchDir dir;
};

TEST_F(DatestampTest, FileStampIsItsModificationTime) {
    std::string file = dir.write("f.c");
    // utimes takes the access time and then the modification time.
    const timeval times[2] = {{1700000000, 0}, {1700000000, 0}}; // 2023-11-14 22:13:20 UTC
    ASSERT_EQ(utimes(file.c_str(), times), 0);
    EXPECT_STREQ(datestamp_of_file(file.c_str()), "11/14/23-22:13:20");

    // Single digits and the year 2000 show that every field is padded to two digits.
    const timeval early[2] = {{946782245, 0}, {946782245, 0}}; // 2000-01-02 03:04:05 UTC
    ASSERT_EQ(utimes(file.c_str(), early), 0);
    EXPECT_STREQ(datestamp_of_file(file.c_str()), "01/02/00-03:04:05");
}

TEST_F(DatestampTest, FixedSwitchAndUnknownFilesGiveTheLiteral) {
    std::string file = dir.write("f.c");
    EXPECT_STREQ(datestamp_of_file((dir / "missing").c_str()), "mm/dd/yy-hh:mm:ss");
    EXPECT_STREQ(datestamp_of_file(nullptr), "mm/dd/yy-hh:mm:ss");
    EXPECT_EQ(datestamp_is_fixed(), 0);
    datestamp_set_fixed(1);
    EXPECT_EQ(datestamp_is_fixed(), 1);
    EXPECT_STREQ(datestamp_of_file(file.c_str()), "mm/dd/yy-hh:mm:ss");
    // The current time is not affected by the switch.
    EXPECT_TRUE(std::regex_match(datestamp_now(), std::regex(R"(\d\d/\d\d/\d\d-\d\d:\d\d:\d\d)")));
}

} // namespace
