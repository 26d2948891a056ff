/*
 * Exercises the loading of the language and dialect tables and the lookups made on them
 * afterwards. Where a test needs configuration it writes a language file, whose rows name a
 * dialect file, into the fixture's working directory. It then calls load(), which reads the tables
 * and keeps the stderr text, and selects a language before asking for dialects, since those
 * lookups work on the selected language. With no usable file the built-in records answer instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "analyser/job.h"
#include "analyser/lang.h"
#include "analyser_fixture.h"
#include "support/err.h"

namespace fen::test {
namespace {

const std::string LanguageHeader =
    "Entities_Definitions DEFINITIONS ::= BEGIN\n"
    "language ::= SEQUENCE OF { SEQUENCE { identity oid, name string, file_suffix string, dialect_file string } }\n"
    "default ::= SEQUENCE OF { SEQUENCE { language oid, machine string } }\n";

const std::string DialectHeader =
    "Entities_Definitions DEFINITIONS ::= BEGIN\n"
    "dialect ::= SEQUENCE OF { SEQUENCE { identity oid, name string, parameter string, command string,"
    " instr_file string, instr_file_lcsaj string } }\n"
    "default ::= SEQUENCE OF { SEQUENCE { dialect oid, machine string } }\n";

// dialect_row(2, "GNU", "gnu") gives { "2", "GNU", "gnu", "fen_cc -dial gnu", "i.c", "" }. The
// last column, instr_file_lcsaj, stays empty on purpose: one test checks what takes its place.
std::string dialect_row(int identity, const std::string& name, const std::string& parameter) {
    return "{ \"" + std::to_string(identity) + "\", \"" + name + "\", \"" + parameter + "\", \"fen_cc -dial " +
           parameter + "\", \"i.c\", \"\" }";
}

class LangTest : public AnalyserTest {
protected:
    void SetUp() override {
        AnalyserTest::SetUp();
        job_set_program_path("/r/bin/linux/fen_vdms_cc");
    }
    // Loads the language file from the working directory; stderr in messages.
    void load() {
        testing::internal::CaptureStderr();
        lang_load_file();
        messages = testing::internal::GetCapturedStderr();
    }
    // Adds the closing END itself, so the rows passed in must not contain one.
    void write_language(const std::string& rows) { write_file(".fenwaldor.lang", LanguageHeader + rows + "END\n"); }
    std::string messages;
};

// A dialect's name and its parameter are separate values: "K&R 78" is looked up to get "kr78".
// With no language selected, a null name gives a null parameter.
TEST_F(LangTest, WithoutFilesTheBuiltInRecordsStandIn) {
    load();
    EXPECT_EQ(messages, "");
    lang_select("C");
    EXPECT_STREQ(dialect_default_name(), "K&R 78");
    EXPECT_STREQ(dialect_parameter_of("K&R 78"), "kr78");
    EXPECT_STREQ(lang_default()->name, "C");
    EXPECT_STREQ(lang_default()->next->name, "C++");
    lang_select("C++");
    EXPECT_STREQ(dialect_parameter_of(dialect_default_name()), "gnu");
    lang_select(nullptr);
    EXPECT_STREQ(dialect_parameter_of(nullptr), nullptr);
}

// The default row naming 3 precedes the dialect rows, so the reference has to wait until they are
// read. ANSI is neither the last row nor the sun4 choice, so neither of those could give the same
// answer by accident.
TEST_F(LangTest, DefaultsCountOnlyForThisPlatformAndResolveLater) {
    write_language("language ::= { { \"0\", \"C\", \"c h\", \"c.dial\" } }\n"
                   "default ::= { { \"0\", \"linux\" } }\n");
    write_file("c.dial", DialectHeader + "default ::= { { \"3\", \"linux\" }, { \"1\", \"sun4\" } }\n" +
                             "dialect ::= { " + dialect_row(1, "K&R", "kr78") + ", " + dialect_row(3, "ANSI", "ansi") +
                             ", " + dialect_row(2, "GNU", "gnu") + " }\nEND\n");
    load();
    EXPECT_EQ(messages, "");
    lang_select("C");
    EXPECT_STREQ(dialect_default_name(), "ANSI");
    EXPECT_STREQ(dialect_parameter_of("GNU"), "gnu");
    // The tool is the first word of the command "fen_cc -dial gnu". The caller owns the returned
    // string and frees it.
    char* tool = dialect_tool_of("GNU");
    EXPECT_STREQ(tool, "fen_cc");
    std::free(tool);
    ASSERT_NE(lang_default()->suffixes[1], nullptr);
    EXPECT_STREQ(lang_default()->suffixes[1], "h");
    // The row's own instr_file_lcsaj is empty, so the value comes from instr_file.
    EXPECT_STREQ(dialect_current_default()->instr_file_lcsaj, "i.c");
}

TEST_F(LangTest, WithoutADefaultRowTheLastDialectRowIs) {
    write_language("language ::= { { \"0\", \"C\", \"c\", \"c.dial\" } }\n");
    write_file("c.dial", DialectHeader + "dialect ::= { " + dialect_row(1, "A", "ansi") + ", " +
                             dialect_row(2, "B", "c99") + " }\nEND\n");
    load();
    lang_select("C");
    EXPECT_STREQ(dialect_default_name(), "B");
}

TEST_F(LangTest, ConfigurationErrors) {
    struct Case {
        std::string language_rows;
        std::string dialect_rows;
        std::string message;
    };
    const std::string c_row = "language ::= { { \"0\", \"C\", \"c\", \"c.dial\" } }\n";
    // The dialect rows are written ahead of the single dialect row with identity 1, which is why a
    // default of 9 finds no match. The X case must stay last, because the checks after the loop
    // look at the tables it leaves.
    const std::vector<Case> cases = {
        {c_row, "default ::= { { \"1\", \"linux\" }, { \"1\", \"linux\" } }\n",
         "c.dial : Error:  multiple default dialect line"},
        {c_row + "default ::= { { \"0\", \"linux\" }, { \"0\", \"linux\" } }\n", "",
         ".fenwaldor.lang : Error:  multiple default language line"},
        {c_row, "default ::= { { \"9\", \"linux\" } }\n", "c.dial: Error:  unable to resolve reference 9"},
        {"language ::= { { \"x1\", \"C\", \"c\", \"c.dial\" } }\n", "", ".fenwaldor.lang(4): Error:  missing values"},
        {"language ::= { { \"1\", \"\", \"c\", \"c.dial\" } }\n", "", "(4): Error:  missing values"},
        {"language ::= { { \"1\", \"X\", \"c\", # }, { \"0\", \"C\", \"c\", \"c.dial\" } }\n", "",
         "Error(s): Unable to load dialect file for X language"},
    };
    for (const Case& c : cases) {
        // Without both resets, an error counted in one case would satisfy the error count check of
        // the next.
        lang_reset_for_tests();
        err_reset_for_tests();
        write_language(c.language_rows);
        write_file("c.dial",
                   DialectHeader + c.dialect_rows + "dialect ::= { " + dialect_row(1, "A", "ansi") + " }\nEND\n");
        load();
        EXPECT_NE(messages.find(c.message), std::string::npos) << c.message << "\n" << messages;
        EXPECT_GT(err_error_count(), 0) << messages;
    }
    // The language without a dialect file went; C kept its dialects.
    lang_select("C");
    EXPECT_STREQ(dialect_default_name(), "A");
    for (LanguageRecord* record = lang_list(); record; record = record->next) EXPECT_STRNE(record->name, "X");
}

// A dialect file that is not there is a warning and leaves the error count at 0, and C falls back
// to its built-in default.
TEST_F(LangTest, AMissingDialectFileWarnsAndFallsBack) {
    write_language("language ::= { { \"0\", \"C\", \"c\", \"gone.dial\" } }\n");
    load();
    EXPECT_NE(messages.find("gone.dial: Warning:  dialect file not found"), std::string::npos) << messages;
    EXPECT_EQ(err_error_count(), 0);
    lang_select("C");
    EXPECT_STREQ(dialect_parameter_of(dialect_default_name()), "kr78");
}

TEST_F(LangTest, DialectFileFoundThroughFenUtil) {
    write_file("util/.fenwaldor.lang", LanguageHeader + "language ::= { { \"0\", \"C\", \"c\", \"c.dial\" } }\nEND\n");
    // Neither file is in the working directory itself, so both must be found through FEN_UTIL,
    // including c.dial, which the language row names without a directory.
    write_file("util/c.dial", DialectHeader + "dialect ::= { " + dialect_row(4, "C99", "c99") + " }\nEND\n");
    setenv("FEN_UTIL", (work_ / "util").c_str(), 1);
    load();
    lang_select("C");
    EXPECT_STREQ(dialect_default_name(), "C99");
}

} // namespace
} // namespace fen::test
