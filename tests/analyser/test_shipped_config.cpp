/*
 * Loads the configuration files under install/util and expects silence: first the language file
 * with its dialects, then the ignore files of three dialects. Standard error is captured around
 * each load and compared with an empty text, so a rejected entry shows its own message in the
 * failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analyser/job.h"
#include "analyser/lang.h"
#include "analyser_fixture.h"
#include "lexing/ignore.h"
#include "support/err.h"

namespace fen::test {
namespace {

// tests/analyser/data -> install/util, without needing the data folder itself.
const std::string ShippedUtil =
    (std::filesystem::path(FEN_TEST_DATA).parent_path().parent_path().parent_path() / "install" / "util").string();

using ShippedConfigTest = AnalyserTest;

TEST_F(ShippedConfigTest, LanguageAndDialectFilesLoadClean) {
    // Set before lang_load_file runs, so that the shipped folder is the one in force during the
    // load.
    setenv("FEN_UTIL", ShippedUtil.c_str(), 1);
    job_set_program_path("/r/bin/linux/fen_vdms_cc");
    testing::internal::CaptureStderr();
    lang_load_file();
    lang_select("C");
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, "");
    EXPECT_EQ(err_error_count(), 0);
    EXPECT_STREQ(dialect_parameter_of(dialect_default_name()), "ansi");
    int families = 0;
    for (DialectRecord* record = dialect_current_list(); record; record = record->next) ++families;
    // An exact count: adding or removing a dialect record in the shipped files means changing this
    // number.
    EXPECT_EQ(families, 17);
    for (const char* name : {"K&R 78", "C99", "GNU", "Microsoft C 6.0", "IAR", "DIAB", "MCC", "HP", "SUN"}) {
        EXPECT_NE(dialect_parameter_of(name), nullptr) << name;
    }
}

TEST_F(ShippedConfigTest, IgnoreFilesAreAccepted) {
    for (const char* dialect : {"ansi", "c99", "gnu"}) {
        std::string path = ShippedUtil + "/.fen_cc_" + dialect + ".ign";
        testing::internal::CaptureStderr();
        ignore_read_file(path.c_str());
        std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(messages, "") << path;
        EXPECT_STREQ(ignore_file_name(), path.c_str());
        // Frees what this file gave before the next one is read.
        ignore_free_all();
    }
}

} // namespace
} // namespace fen::test
