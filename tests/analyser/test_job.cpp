/*
 * Checks the record of one analyser run and the names derived from it. Tests fill the record
 * through job_ calls or by setting fields of analysis_job; the resname_ and instname_ functions
 * then build paths from the current source and the output options. job_next_source has to be
 * called first, since it makes a source current. The record is shared by the whole process, and
 * tests that need a fresh one midway reset it themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analyser/ccopt.h"
#include "analyser/cppopt.h"
#include "analyser/instname.h"
#include "analyser/job.h"
#include "analyser/program_path.h"
#include "analyser/resname.h"
#include "analyser/srcext.h"
#include "analyser_fixture.h"
#include "support/err.h"

namespace fen::test {
namespace {

// Takes ownership of a malloc'ed string and frees it after copying. Null becomes "(null)", so a
// missing name fails the comparison instead of crashing. Names compared directly with EXPECT_STREQ
// elsewhere in these tests must not be passed here unless the callee hands them over.
std::string taken(char* text) {
    std::string copy = text ? text : "(null)";
    std::free(text);
    return copy;
}

using JobTest = AnalyserTest;

TEST_F(JobTest, ProgramAndPlatformNamesComeFromThePath) {
    struct Case {
        const char* path;
        const char* program;
        const char* platform;
    };
    // The platform is the directory that holds the program. Without one, or directly under the
    // root, the result is sun4. The program name ends at its first dot, so /fen.x.y gives fen.
    const Case cases[] = {
        {"/opt/t/linux/fen_vdms_cc", "fen_vdms_cc", "linux"},
        {"fen_vdms_cc", "fen_vdms_cc", "sun4"},
        {"/fen.x.y", "fen", "sun4"},
        {"bin/linux/fen_vdms_cc", "fen_vdms_cc", "linux"},
    };
    for (const Case& c : cases) {
        job_set_program_path(c.path);
        EXPECT_STREQ(job_program_name(), c.program) << c.path;
        EXPECT_STREQ(job_platform_name(), c.platform) << c.path;
        EXPECT_STREQ(prog_name(), c.program) << c.path;
    }
}

// Sources are not a unique list: a.c is added twice and returned twice. For result files the
// second add returns the pointer of the first.
TEST_F(JobTest, UniqueListsKeepOneCopyAndIteratorsRestartAfterAnAdd) {
    job_add_source("a.c");
    job_add_source("a.c");
    const char* first = job_add_sta("a.sta");
    EXPECT_EQ(job_add_sta("a.sta"), first);
    EXPECT_STREQ(job_next_source(), "a.c");
    EXPECT_STREQ(job_next_source(), "a.c");
    EXPECT_EQ(job_next_source(), nullptr);
    EXPECT_STREQ(job_next_sta(), "a.sta");
    EXPECT_EQ(job_next_sta(), nullptr);
    job_add_sta("b.sta");
    // After the add the walk begins at a.sta again, not at the new b.sta. job_current_sta then
    // repeats the last item without moving on.
    EXPECT_STREQ(job_next_sta(), "a.sta");
    EXPECT_STREQ(job_current_sta(), "a.sta");
    EXPECT_EQ(job_next_mtr(), nullptr);
}

TEST_F(JobTest, InstrumentedSourcesNeedACompiler) {
    job_add_inst_source("a.inst.c");
    EXPECT_EQ(job_next_inst_source(), nullptr);
    job_set_compiler("cc");
    job_add_inst_source("a.inst.c");
    EXPECT_STREQ(job_next_inst_source(), "a.inst.c");
}

// Just x.sta exists on disk, so y.o adds no result file and neither object adds an .mtr.
TEST_F(JobTest, ObjectsBringTheirReadableResultFiles) {
    write_file("x.sta", "");
    job_add_object("x.o");
    job_add_object("y.o");
    EXPECT_STREQ(job_next_sta(), "x.sta");
    EXPECT_EQ(job_next_sta(), nullptr);
    EXPECT_EQ(job_next_mtr(), nullptr);
}

// An object is replaced when both its .inst.o and its .sta exist, as for a.o. b.o has no .sta and
// c.o has neither, so both stay. The repeated a.o leaves a single entry.
TEST_F(JobTest, InstrumentedObjectsReplaceObjectsWithResults) {
    write_file("a.inst.o", "");
    write_file("a.sta", "");
    write_file("b.inst.o", "");
    job_add_object("a.o");
    job_add_object("b.o");
    job_add_object("c.o");
    job_add_object("a.o");
    job_objects_use_instrumented();
    EXPECT_STREQ(job_next_object(), "a.inst.o");
    EXPECT_STREQ(job_next_object(), "b.o");
    EXPECT_STREQ(job_next_object(), "c.o");
    EXPECT_EQ(job_next_object(), nullptr);
}

TEST_F(JobTest, MacroListFileIsKeptOnlyWhenReadable) {
    write_file("m.lst", "A B");
    job_set_mac_file("m.lst");
    EXPECT_STREQ(job_mac_file(), "m.lst");
    testing::internal::CaptureStderr();
    // An unreadable file also clears the one set before. The message names the file but does not
    // raise the error count.
    job_set_mac_file("missing.lst");
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(job_mac_file(), nullptr);
    EXPECT_NE(messages.find("missing.lst"), std::string::npos);
    EXPECT_EQ(err_error_count(), 0);
}

// job_free drops the sources and the definition file. The .dck list, the switches and the script
// survive it, so callers can start on another set of sources without setting them again.
TEST_F(JobTest, FreeKeepsTheRunsSwitches) {
    analysis_job.batch = 1;
    analysis_job.compile_only = 1;
    job_set_tcl_script("x.tcl");
    job_add_source("a.c");
    job_add_dck("a.dck");
    job_set_def_file("d.def");
    job_free();
    EXPECT_EQ(job_next_source(), nullptr);
    EXPECT_EQ(job_def_file(), nullptr);
    EXPECT_STREQ(job_next_dck(), "a.dck");
    EXPECT_EQ(analysis_job.batch, 1);
    EXPECT_EQ(analysis_job.compile_only, 1);
    EXPECT_STREQ(job_tcl_script(), "x.tcl");
}

TEST_F(JobTest, SourcePatterns) {
    EXPECT_TRUE(srcext_is_source("a.c"));
    EXPECT_TRUE(srcext_is_source("b.C"));
    EXPECT_TRUE(srcext_is_source("dir.x/b.c"));
    EXPECT_FALSE(srcext_is_source("c.cpp"));
    EXPECT_FALSE(srcext_is_source("noext"));
    EXPECT_STREQ(srcext_list(), "*.c;*.C;");
    srcext_add(nullptr);
    srcext_add("*.cpp");
    EXPECT_TRUE(srcext_is_source("c.cpp"));
    // The built-in patterns no longer apply once a pattern of the caller's own has been added, so
    // a.c stops matching.
    EXPECT_FALSE(srcext_is_source("a.c"));
    // A pattern of 2002 characters must be kept and matched at full length, without being cut to a
    // fixed buffer.
    std::string long_pattern = "*." + std::string(2000, 'x');
    srcext_add(long_pattern.c_str());
    EXPECT_TRUE(srcext_is_source(("f." + std::string(2000, 'x')).c_str()));
}

TEST_F(JobTest, StripSuffix) {
    struct Case {
        const char* name;
        const char* stripped;
    };
    const Case cases[] = {
        {"out/foo.inst.o", "out/foo"}, {"foo.bar.o", "foo.bar"}, {"a.b/x.sta", "a.b/x"}, {"x.txt", "x.txt"},
        {"foo.inst.c", "foo"},         {"foo.arc", "foo"},
    };
    for (const Case& c : cases) {
        // The suffix is cut off in place, so a writable copy is needed. The std::string does not
        // notice the new terminator and keeps its old size, which is why c_str() is compared and
        // not the string.
        std::string name = c.name;
        resname_strip_suffix(name.data());
        EXPECT_STREQ(name.c_str(), c.stripped) << c.name;
    }
}

TEST_F(JobTest, ResultNamesFollowTheOutputOptions) {
    job_set_program_path("/r/linux/fen_vdms_cc");
    job_add_source("src/foo.c");
    job_next_source();
    EXPECT_EQ(taken(resname_sta()), "foo.sta");
    // Cache names include the program name, so two programs run on the same source do not
    // overwrite each other's files.
    EXPECT_EQ(taken(resname_cache_dump_path()), "cache/foo.fen_vdms_cc.dmp");
    EXPECT_EQ(taken(resname_dependency_path()), "cache/foo.fen_vdms_cc");
    analysis_job.output_dir = strdup("out/");
    EXPECT_EQ(taken(resname_sta()), "out/foo.sta");
    EXPECT_EQ(taken(resname_cache_dump_path()), "out/cache/foo.fen_vdms_cc.dmp");
    // The separator is added even though the directory already ends in one, hence the double
    // slash.
    EXPECT_EQ(taken(resname_link_output("sta")), "out//a.out.sta");
}

// With compile_only set, the output file res/x supplies both directory and stem. Once it is
// cleared, the result is named after the source again and becomes x.sta.
TEST_F(JobTest, OneSourceWithOutputFileAndCompileOnly) {
    job_set_program_path("/r/linux/fen_vdms_cc");
    job_add_source("src/x.c");
    job_next_source();
    analysis_job.output_file = strdup("res/x");
    analysis_job.compile_only = 1;
    EXPECT_EQ(taken(resname_sta()), "res/x.sta");
    EXPECT_EQ(taken(resname_mtr()), "res/x.mtr");
    EXPECT_EQ(taken(resname_cache_dump_path()), "res/cache/x.fen_vdms_cc.dmp");
    EXPECT_STREQ(resname_marker_path(), "res/build_state.srr");
    EXPECT_STREQ(resname_result_dir(), "res");
    EXPECT_EQ(taken(resname_object_for_output()), "res/x.o");
    analysis_job.compile_only = 0;
    EXPECT_EQ(taken(resname_sta()), "x.sta");
}

TEST_F(JobTest, MarkerFileIsCreatedOncePerRun) {
    job_add_source("a.c");
    job_next_source();
    marker_touch();
    EXPECT_TRUE(std::filesystem::exists("build_state.srr"));
    // The file is removed so that a second creation would be visible; the second call must do
    // nothing.
    std::filesystem::remove("build_state.srr");
    marker_touch();
    EXPECT_FALSE(std::filesystem::exists("build_state.srr"));
}

TEST_F(JobTest, InstrumentedNames) {
    struct Case {
        const char* prefix; // nullptr: not given
        const char* suffix;
        const char* source_copy;
        const char* header;
    };
    // Null and "" differ: a part not given gets its default, .inst for the suffix, while an empty
    // one is left out. With neither given the copy goes to the current directory; otherwise it
    // goes beside the source. A prefix ending in a slash acts as a subdirectory, so gen/ gives
    // src/gen/foo.c.
    const Case cases[] = {
        {nullptr, nullptr, "foo.inst.c", "foo.inst.h"},          {nullptr, "_i", "src/foo._i.c", "src/foo._i.h"},
        {"gen/", "", "src/gen/foo.c", "src/gen/foo.h"},          {"gen/", "_i", "src/gen/foo._i.c", "src/gen/foo._i.h"},
        {"p_", nullptr, "src/p_foo.inst.c", "src/p_foo.inst.h"},
    };
    for (const Case& c : cases) {
        job_reset_for_tests();
        job_add_source("src/foo.c");
        job_next_source();
        if (c.prefix) {
            // An empty option is stored as null, just like a missing one, so the separate given
            // flag has to carry the difference.
            analysis_job.inst_prefix = c.prefix[0] ? strdup(c.prefix) : nullptr;
            analysis_job.prefix_given = 1;
        }
        if (c.suffix) {
            analysis_job.inst_suffix = c.suffix[0] ? strdup(c.suffix) : nullptr;
            analysis_job.suffix_given = 1;
        }
        EXPECT_EQ(taken(instname_source()), c.source_copy);
        EXPECT_EQ(taken(instname_header()), c.header);
    }
    // Asking for a name under gen/ also creates that directory.
    EXPECT_TRUE(std::filesystem::is_directory("src/gen"));
}

TEST_F(JobTest, OptionStrings) {
    cppopt_reset();
    cppopt_add("-DX=1");
    cppopt_add("-I my dir");
    // The count is 3 for two options because slot 0 is included; it is null in the copy. A further
    // null ends the copy at index 3. An option with blanks is quoted in the copy but plain in the
    // word list.
    EXPECT_EQ(cppopt_count(), 3);
    EXPECT_EQ(cppopt_words(), (std::vector<std::string>{"-DX=1", "-I my dir"}));
    char** copy = cppopt_copy();
    EXPECT_EQ(copy[0], nullptr);
    EXPECT_STREQ(copy[2], "\"-I my dir\"");
    EXPECT_EQ(copy[3], nullptr);
    cppopt_free_copy(copy);
    EXPECT_TRUE(ccopt_words().empty());
    ccopt_add("-c");
    ccopt_add("a b");
    ccopt_add("it's");
    EXPECT_EQ(ccopt_words(), (std::vector<std::string>{"-c", "a b", "it's"}));
}

// The words -c and b.c match the saved command line and are left out, as is the program name. The
// others keep their order, each followed by a blank, so the result ends in one.
TEST_F(JobTest, CommandRestKeepsUnmatchedWords) {
    std::vector<std::string> saved = {"prog", "-c", "a.c", "-DX", "b.c"};
    char** argv = args(saved);
    job_set_args(argc(), argv);
    char** given = args({"prog", "-c", "b.c"});
    job_build_command_rest(3, given);
    EXPECT_STREQ(job_command_rest(), "a.c -DX ");
}

// Dots in directory names do not count: /a.b/c.d.e gives c.
TEST(ProgramPath, FileStemStopsAtTheFirstDot) {
    EXPECT_EQ(taken(path_file_stem("/a.b/c.d.e")), "c");
    EXPECT_EQ(taken(path_file_stem("plain")), "plain");
    EXPECT_EQ(taken(platform_name_of_path("/x/y/linux/prog")), "linux");
}

} // namespace
} // namespace fen::test
