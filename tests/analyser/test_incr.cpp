/*
 * Checks the dependency recorder, which collects names during a run and writes them out as a file
 * of Tcl commands, one to a line. A test starts with incr_init, adds names, sets the file with
 * incr_set_dep_file and then calls incr_write. The output is compared as text or sourced in a real
 * Tcl interpreter. The recorder's state outlives a single test, so the fixture resets it after
 * each one.
 */
#include <gtest/gtest.h>
#include <tcl.h>

#include <filesystem>
#include <string>

#include "analyser/incr.h"
#include "analyser_fixture.h"

namespace fen::test {
namespace {

class IncrTest : public AnalyserTest {
protected:
    void TearDown() override {
        incr_reset();
        AnalyserTest::TearDown();
    }
};

// A repeated name is written once, at its first position, and a null input is ignored. Being on
// the command line does not count as a repeat, so foo.c is also a main input.
TEST_F(IncrTest, WritesEachNameOnceInOrder) {
    incr_init();
    char** argv = args({"/opt/t/bin/linux/fen_vdms_cc", "-c", "-cacheon", "foo.c"});
    incr_set_command_line(argc(), argv);
    incr_add_main_input("foo.c");
    incr_add_main_input("bar.c");
    incr_add_main_input("foo.c");
    incr_add_input(".fen_cc_ansi.ign");
    incr_add_input("foo.h");
    incr_add_input("foo.h");
    incr_add_input(nullptr);
    incr_add_output("cache/foo.fen_vdms_cc.dmp");
    incr_set_dep_file("cache/foo.fen_vdms_cc");
    ASSERT_EQ(incr_write(), 0);
    EXPECT_EQ(read_file("cache/foo.fen_vdms_cc"),
              "incr::DepCommandLine {/opt/t/bin/linux/fen_vdms_cc} {-c} {-cacheon} {foo.c}\n"
              "incr::DepMainInput {foo.c}\n"
              "incr::DepMainInput {bar.c}\n"
              "incr::DepInput {.fen_cc_ansi.ign}\n"
              "incr::DepInput {foo.h}\n"
              "incr::DepOutput {cache/foo.fen_vdms_cc.dmp}\n");
}

TEST_F(IncrTest, AnyNameReadsBackWhenSourced) {
    // Each name holds something Tcl treats specially: blanks, unbalanced braces, a backslash,
    // substitutions, nothing at all, or a quote. Unquoted, $HOME[exit].h would be substituted when
    // sourced.
    const std::vector<std::string> names = {"a b.h", "x}y.h", "{z.h", "back\\slash.h", "$HOME[exit].h", "", "q\"uote"};
    incr_init();
    for (const std::string& name : names) incr_add_input(name.c_str());
    incr_add_main_input("}");
    incr_set_dep_file("dep");
    ASSERT_EQ(incr_write(), 0);
    Tcl_Interp* interp = Tcl_CreateInterp();
    ASSERT_EQ(Tcl_Eval(interp, "namespace eval incr { variable in {} }\n"
                               "proc incr::DepInput {name} { variable in; lappend in $name }\n"
                               "proc incr::DepMainInput {name} { variable main $name }\n"
                               "source dep"),
              TCL_OK)
        << Tcl_GetStringResult(interp) << "\n"
        << read_file("dep");
    // The list belongs to the interpreter, so its elements are compared before the interpreter is
    // deleted.
    Tcl_Obj* list = Tcl_GetVar2Ex(interp, "incr::in", nullptr, 0);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    Tcl_ListObjGetElements(interp, list, &count, &elements);
    ASSERT_EQ(count, static_cast<int>(names.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(Tcl_GetString(elements[i]), names[static_cast<size_t>(i)]);
    EXPECT_STREQ(Tcl_GetVar(interp, "incr::main", 0), "}");
    Tcl_DeleteInterp(interp);
}

TEST_F(IncrTest, UnwritableFileIsReportedAndRemovingItLeavesNothing) {
    incr_init();
    // No dependency file has been set yet, which alone makes the write fail.
    EXPECT_EQ(incr_write(), -1);
    // A plain file used as a directory makes the open fail whatever the user's permissions.
    write_file("file", "");
    incr_set_dep_file("file/dep");
    testing::internal::CaptureStderr();
    EXPECT_EQ(incr_write(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "file/dep: Error:  Not a directory\n");
    incr_set_dep_file("dep");
    ASSERT_EQ(incr_write(), 0);
    incr_remove();
    EXPECT_FALSE(std::filesystem::exists("dep"));
}

} // namespace
} // namespace fen::test
