/*
 * Checks how the words of a command line are sorted into source, object and other file lists,
 * preprocessor words and compiler words, and how switches change the settings of the run. The
 * parse() helper puts a program path and -c in front of a test's words and hands them to
 * options_parse; the results are then read through the accessors of several modules. That state is
 * process-wide, so tests call job_free between command lines, except where the point is what
 * survives into the next one. Inputs that end the run are checked in a child process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyser/ccopt.h"
#include "analyser/cppopt.h"
#include "analyser/job.h"
#include "analyser/options.h"
#include "analyser/srcext.h"
#include "analyser_fixture.h"
#include "lexing/dialect.h"
#include "lexing/lex_macro.h"
#include "preprocessor/pp_source.h"
#include "support/datestamp.h"
#include "support/err.h"

namespace fen::test {
namespace {

// The iterator takes no argument and so keeps its own position. It is called until it returns
// null, and the names are copied.
std::vector<std::string> list_of(const char* (*next)()) {
    std::vector<std::string> names;
    for (const char* name = next(); name; name = next()) names.push_back(name);
    return names;
}

std::vector<std::string> cpp_options() {
    std::vector<std::string> words;
    char** copy = cppopt_copy();
    // The options start at index 1 and end with a null pointer. They are copied into strings
    // before the array is freed.
    for (char** word = copy + 1; *word; ++word) words.push_back(*word);
    cppopt_free_copy(copy);
    return words;
}

class OptionsTest : public AnalyserTest {
protected:
    void parse(std::vector<std::string> words) {
        // This added -c is why the expected compiler words start with "-c".
        words.insert(words.begin(), {"/r/bin/linux/fen_vdms_cc", "-c"});
        char** argv = args(words);
        options_parse(argc(), argv);
    }
    // Puts back settings held outside the job which these tests change through -E, -nodate and
    // -mode=noexp, so that they do not leak into later tests.
    void TearDown() override {
        pp_set_preprocess_only(0);
        datestamp_set_fixed(0);
        lex_set_macro_mode(1);
        AnalyserTest::TearDown();
    }
};

TEST_F(OptionsTest, WordsAreSortedIntoTheirLists) {
    write_file("lib.sta", "");
    // "-Wall" and "-" go to both the preprocessor and the compiler. "-I" is kept as a word of its
    // own, so "inc" is sorted separately and ends up with the compiler words. "-Efoo" and "-l"
    // enter none of the lists, and the bare "-l" does not pull in the existing lib.sta.
    parse({"foo.c", "-DX=1", "-I", "inc", "-Wall", "-bar", "-", "x.o", "y.sta", "z.mtr", "b.C", "ab", "-Efoo", "-l"});
    EXPECT_EQ(list_of(job_next_source), (std::vector<std::string>{"foo.c", "b.C"}));
    EXPECT_EQ(list_of(job_next_object), (std::vector<std::string>{"x.o"}));
    EXPECT_EQ(list_of(job_next_sta), (std::vector<std::string>{"y.sta"}));
    EXPECT_EQ(list_of(job_next_mtr), (std::vector<std::string>{"z.mtr"}));
    EXPECT_EQ(cpp_options(), (std::vector<std::string>{"-DX=1", "-I", "-Wall", "-"}));
    EXPECT_EQ(ccopt_words(), (std::vector<std::string>{"-c", "inc", "-Wall", "-bar", "-", "ab"}));
    EXPECT_EQ(analysis_job.compile_only, 1);
}

TEST_F(OptionsTest, SwitchesAndValues) {
    write_file("m.lst", "A\n");
    parse({"-batch",  "-cb",   "-cc=gcc -O2", "-cppcomment", "-cond",       "-cacheon", "-noupdate",
           "-ddef",   "d.def", "-mac",        "m.lst",       "-mode=noexp", "-nodate",  "-nomtr",
           "-nocccp", "-tcl",  "t.tcl",       "-dial",       "c99",         "-E",       "-longname"});
    EXPECT_EQ(analysis_job.batch, 1);
    EXPECT_STREQ(job_compiler(), "gcc -O2");
    EXPECT_EQ(analysis_job.keep_line_comments, 1);
    EXPECT_EQ(job_no_condition(), 0);
    EXPECT_EQ(job_cache_load_mode(), 1);
    EXPECT_STREQ(job_def_file(), "d.def");
    EXPECT_STREQ(job_mac_file(), "m.lst");
    EXPECT_EQ(lex_get_macro_mode(), 0);
    EXPECT_EQ(datestamp_is_fixed(), 1);
    EXPECT_EQ(job_metrics(), 0);
    EXPECT_EQ(job_full_preprocessing(), 0);
    EXPECT_STREQ(job_tcl_script(), "t.tcl");
    EXPECT_STREQ(lex_get_dialect_name(), "c99");
    EXPECT_EQ(pp_preprocess_only(), 1);
    // Line options are reset by the next call; run options stay.
    parse({"-cc="});
    EXPECT_EQ(job_compiler(), nullptr);
    EXPECT_EQ(job_cache_on(), 0);
    EXPECT_EQ(job_no_condition(), 1);
    EXPECT_EQ(analysis_job.batch, 1);
}

TEST_F(OptionsTest, InstrumentTakesItsOptionalWordsInEitherOrder) {
    // Words after -inst are taken as its own only when they start with suffix= or prefix=, so a
    // plain foo.c in that place remains a source.
    parse({"-inst", "suffix=_i", "prefix=gen/", "a.c"});
    EXPECT_EQ(job_instrument(), 1);
    EXPECT_STREQ(analysis_job.inst_suffix, "_i");
    EXPECT_STREQ(analysis_job.inst_prefix, "gen/");
    job_free();
    parse({"-inst", "prefix=p", "foo.c"});
    EXPECT_STREQ(analysis_job.inst_prefix, "p");
    EXPECT_EQ(analysis_job.suffix_given, 0);
    EXPECT_EQ(list_of(job_next_source), (std::vector<std::string>{"foo.c"}));
    job_free();
    parse({"-inst", "foo.c"});
    EXPECT_EQ(analysis_job.prefix_given, 0);
    EXPECT_EQ(list_of(job_next_source), (std::vector<std::string>{"foo.c"}));
}

TEST_F(OptionsTest, ExtensionsReplaceTheDefaultPatterns) {
    // ".cc" is completed to "*.cc" while "*.h" is kept as given, and the second option adds to the
    // first. The default patterns are gone, so b.c is no longer a source and passes to the
    // compiler.
    parse({"-extensions", ".cc", "a.cc", "b.c", "-extensions", "*.h"});
    EXPECT_EQ(list_of(job_next_source), (std::vector<std::string>{"a.cc"}));
    EXPECT_STREQ(srcext_list(), "*.cc;*.h;");
    EXPECT_EQ(ccopt_words(), (std::vector<std::string>{"-c", "b.c"}));
}

TEST_F(OptionsTest, NoDialectSelectsTheLanguageDefault) {
    parse({"a.c"});
    EXPECT_STREQ(lex_get_dialect_name(), "kr78");
}

// A default dialect without a usable parameter is taken like an unknown dialect.
TEST_F(OptionsTest, DefaultDialectWithoutParameterFallsBackToAnsi) {
    write_file(".fenwaldor.lang", "Entities_Definitions DEFINITIONS ::= BEGIN\n"
                                  "language ::= SEQUENCE OF { SEQUENCE { identity oid, name string,"
                                  " file_suffix string, dialect_file string } }\n"
                                  "language ::= { { \"0\", \"C\", \"c\", \"c.dial\" } }\nEND\n");
    // The two rows are the two ways to lack a parameter: an empty string and the # mark.
    for (const char* row : {"{ \"1\", \"Odd\", \"\" }", "{ \"1\", \"Odd\", # }"}) {
        // Otherwise the "ansi" set by the first row could pass for the result of the second.
        lex_dialect_reset_for_tests();
        write_file("c.dial", std::string("Entities_Definitions DEFINITIONS ::= BEGIN\n"
                                         "dialect ::= SEQUENCE OF { SEQUENCE { identity oid, name string,"
                                         " parameter string } }\ndialect ::= { ") +
                                 row + " }\nEND\n");
        testing::internal::CaptureStderr();
        parse({"a.c"});
        std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(lex_get_dialect_name(), "ansi") << row;
        EXPECT_NE(messages.find("unknown dialect"), std::string::npos) << row << "\n" << messages;
        job_free();
    }
}

TEST_F(OptionsTest, OutputDirectoryAndFile) {
    // The directory has to exist before parsing: "out" is then taken as a directory, whereas
    // res/x.sta is taken as a file. Its suffix is cut to give res/x, and the compiler receives
    // res/x.o.
    std::filesystem::create_directory("out");
    parse({"a.c", "b.c", "-o", "out"});
    EXPECT_STREQ(analysis_job.output_dir, "out");
    EXPECT_EQ(analysis_job.output_file, nullptr);
    job_free();
    parse({"a.c", "-cc", "-o", "res/x.sta"});
    EXPECT_STREQ(analysis_job.output_file, "res/x");
    EXPECT_EQ(ccopt_words(), (std::vector<std::string>{"-c", "-o", "res/x.o"}));
    job_free();
    testing::internal::CaptureStderr();
    // The second -o is reported as an error, yet its value is still the one in force afterwards.
    parse({"a.c", "-o", "x", "-o", "out"});
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Option -o is allowed only once"), std::string::npos) << messages;
    EXPECT_EQ(err_error_count(), 1);
    EXPECT_STREQ(analysis_job.output_dir, "out");
}

using OptionsDeathTest = OptionsTest;

TEST_F(OptionsDeathTest, MissingValuesEndTheRunWithTheUsageText) {
    write_file("msg/fen_vdms_cc.usage", "THE USAGE\n");
    setenv("FEN_MESSAGE", (work_ / "msg").c_str(), 1);
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // A following word that starts with "-" does not serve as a value, so "-ddef -x" fails just as
    // a trailing -ddef would. With two sources, -o must name a directory. -help prints the usage
    // text without an error line.
    const std::vector<Case> cases = {
        {{"-ddef", "-x"}, "Option -ddef has to be followed by a file name"},
        {{"-dial"}, "Option -dial has to be followed by a dialect name"},
        {{"-ign"}, "Option -ign has to be followed by a file name"},
        {{"-mac", "-c"}, "Option -mac has to be followed by a file name"},
        {{"-o"}, "Option -o has to be followed by a directory name or a file name"},
        {{"-tcl"}, "Option -tcl has to be followed by a file name"},
        {{"a.c", "b.c", "-o", "out.sta"}, "-o <dirname> expected, -o <filename> found"},
        {{"-help"}, ""},
    };
    for (const Case& c : cases) {
        // EXPECT_EXIT matches stderr against a regular expression, so the parentheses of
        // "Error(s)" are escaped; unescaped they would form a group and not match the literal
        // text.
        std::string expected = c.message.empty() ? "" : "Error\\(s\\):  " + c.message + "\n";
        EXPECT_EXIT(parse(c.words), testing::ExitedWithCode(1), expected + "fen_vdms_cc:\nTHE USAGE\n") << c.message;
    }
}

TEST_F(OptionsDeathTest, WithoutAUsageFile) {
    // Calls options_parse directly because parse() would add -c, and the case here is a program
    // name with no words after it. The ^ and $ anchors require that nothing else is printed.
    EXPECT_EXIT(
        {
            char** argv = args({"/r/bin/linux/fen_vdms_cc"});
            options_parse(1, argv);
        },
        testing::ExitedWithCode(1), "^fen_vdms_cc:\nSorry, no usage file available.\n$");
}

TEST_F(OptionsTest, ValueAfterEqual) {
    // No "=" and nothing after "=" both give null. Otherwise the split is at the first "=", so
    // "a=b=c" yields "b=c", in memory the caller frees.
    EXPECT_EQ(options_value_after_equal("a"), nullptr);
    EXPECT_EQ(options_value_after_equal("a="), nullptr);
    char* value = options_value_after_equal("a=b=c");
    EXPECT_STREQ(value, "b=c");
    std::free(value);
}

} // namespace
} // namespace fen::test
