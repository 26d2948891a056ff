// The rule script host and the rule driver: locating and loading the driver,
// its error reports, evalRule, and the driver's reading of rule files.
#include "test_rule_fixture.h"

#include "rules/rule_host.h"
#include "test_rule_outputs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

namespace fen::test {
namespace {

namespace fs = std::filesystem;

// The installation the checker believes it runs from: the host finds the
// driver three directories above the program.
class RuleHostTest : public RuleTest {
protected:
    void SetUp() override {
        RuleTest::SetUp();
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/fen-rule-host.XXXXXX";
        work = mkdtemp(pattern);
    }
    void TearDown() override {
        RuleTest::TearDown();
        fs::remove_all(work);
        Tcl_FindExecutable(nullptr);
    }
    // Tcl keeps this name for the whole process, so it has to be set before run() looks for the
    // driver. The program need not exist there: from /opt/t/bin/linux/fen_vdms_cc the host arrives
    // at /opt/t.
    void install_at(const fs::path& root) { Tcl_FindExecutable((root / "bin" / "linux" / "fen_vdms_cc").c_str()); }
    // The project's folder, with no ".." left for Tcl to resolve: the test's
    // data folder need not exist.
    static fs::path project() { return (fs::path(FEN_TEST_DATA) / ".." / ".." / "..").lexically_normal(); }
    // The project's own driver script.
    void use_project_driver() { install_at(project() / "install"); }
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the host or a driver reads it.
        std::ofstream(path) << text;
    }
    // Runs the host; its standard error goes to `errors`.
    int run(const std::string& file_of_rules) {
        testing::internal::CaptureStderr();
        // The result tells whether the driver was loaded, not whether the rules succeeded: 0 for a
        // missing or broken driver, 1 even when checkRules fails.
        int loaded = rule_check_rules(interp, file_of_rules.c_str());
        errors = testing::internal::GetCapturedStderr();
        return loaded;
    }
    fs::path work;
    // Holds the output of the latest run; a second run replaces it.
    std::string errors;
};

TEST_F(RuleHostTest, TheDriverLiesUnderTheInstallationRoot) {
    install_at("/opt/t");
    // The load fails here, yet the variables read below exist, because the host sets them before
    // it tries the driver.
    EXPECT_EQ(run("rules.lst"), 0);
    EXPECT_EQ(ok("set VdmsFile"), "/opt/t/Scripts/fen_vdms_cc/fen_vdms_cc.tcl");
    EXPECT_EQ(ok("set RootDirectory"), "/opt/t");
    EXPECT_EQ(ok("set ScriptsDirectory"), "/opt/t/Scripts");
}

TEST_F(RuleHostTest, AMissingDriverIsAnError) {
    install_at(work);
    EXPECT_EQ(run("rules.lst"), 0);
    std::string driver = (work / "Scripts/fen_vdms_cc/fen_vdms_cc.tcl").string();
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), driver + "(1): Error(s): during tcl evaluation\n");
    EXPECT_NE(errors.find("couldn't read file \"" + driver + "\": no such file or directory"), std::string::npos);
    EXPECT_EQ(err_error_count(), 1);
}

TEST_F(RuleHostTest, ADriverThatDoesNotLoadIsAnError) {
    install_at(work);
    write(work / "Scripts/fen_vdms_cc/fen_vdms_cc.tcl", "# broken\nproc checkRules {f} {\n");
    EXPECT_EQ(run("rules.lst"), 0);
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
              (work / "Scripts/fen_vdms_cc/fen_vdms_cc.tcl").string() + "(2): Error(s): during tcl evaluation\n");
    EXPECT_NE(errors.find("missing close-brace"), std::string::npos);
}

TEST_F(RuleHostTest, AFailingCheckRulesIsAWarning) {
    install_at(work);
    write(work / "Scripts/fen_vdms_cc/fen_vdms_cc.tcl",
          "proc checkRules {fileOfRules} {\n    set ::given $fileOfRules\n    error \"no rules in $fileOfRules\"\n}\n");
    // Blanks and braces in the name show that it reaches checkRules as one argument, not split or
    // altered by Tcl.
    EXPECT_EQ(run("my rules {x}.lst"), 1);
    EXPECT_EQ(ok("set given"), "my rules {x}.lst");
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
              (work / "Scripts/fen_vdms_cc/fen_vdms_cc.tcl").string() + "(1): Warning: during tcl evaluation\n");
    EXPECT_EQ(err_error_count(), 0);
    EXPECT_EQ(ok("set SourceSuffixes"), "*.c;*.C;");
}

TEST_F(RuleHostTest, ReportsWithoutStackTraceShowTheResult) {
    testing::internal::CaptureStderr();
    // TCL_STATIC makes Tcl use the pointer without copying or freeing it, which suits a literal.
    // With errorInfo unset below, the report has no trace and falls back on this result.
    Tcl_SetResult(interp, const_cast<char*>("why it failed"), TCL_STATIC);
    Tcl_UnsetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
    // The last argument chooses between error and warning. Without a file name the headline
    // carries no position.
    rule_report_tcl_error(interp, nullptr, false, true);
    Tcl_ResetResult(interp);
    rule_report_tcl_error(interp, nullptr, false, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error(s): during tcl evaluation\nwhy it failed\n(no tcl stack trace available)\n"
              "Warning: during tcl evaluation\n(no tcl error message available)\n(no tcl stack trace available)\n");
}

TEST_F(RuleHostTest, EvalRuleReportsTheRulesPosition) {
    Tcl_CreateObjCommand(interp, "evalRule", rule_cmd_eval_rule, nullptr, nullptr);
    ok("set CodeFile rules/a.rl; set CodeLine 9");
    EXPECT_EQ(ok("evalRule {set x 1}"), "1");
    testing::internal::CaptureStderr();
    EXPECT_EQ(fails("evalRule {set x 1\nerror boom}"), "boom");
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), "rules/a.rl(12): Warning: during tcl evaluation\n");
    EXPECT_EQ(fails("evalRule"), "usage: evalRule evalRule");
}

// Such a rule leaves no error behind: nothing of the previous failure may show.
TEST_F(RuleHostTest, EvalRuleNamesOtherCodesAtTheirCommand) {
    Tcl_CreateObjCommand(interp, "evalRule", rule_cmd_eval_rule, nullptr, nullptr);
    ok("set CodeFile r.rl; set CodeLine 9");
    testing::internal::CaptureStderr();
    // Leaves a stack trace in the interpreter on purpose, so that a later report printing stale
    // text would show "earlier" and fail the comparison.
    fails("evalRule {error earlier}");
    testing::internal::GetCapturedStderr();
    const struct {
        const char* script;
        int code;
        const char* report;
    } cases[] = {
        {"set x 1\n# a comment\nbreak", TCL_BREAK,
         "r.rl(13): Warning: during tcl evaluation\n"
         "invoked \"break\" outside of a loop\n(no tcl stack trace available)\n"},
        {"if 1 {\n continue\n}", TCL_CONTINUE,
         "r.rl(11): Warning: during tcl evaluation\n"
         "invoked \"continue\" outside of a loop\n(no tcl stack trace available)\n"},
        {"set y 2; return -code error why", TCL_RETURN,
         "r.rl(11): Warning: during tcl evaluation\ninvoked \"return -code error\" at the top level of the rule\nwhy\n"
         "(no tcl stack trace available)\n"},
    };
    for (const auto& c : cases) {
        // Passing the script through a variable spares its quotes and braces from being parsed as
        // part of the outer command.
        Tcl_SetVar(interp, "script", c.script, TCL_GLOBAL_ONLY);
        testing::internal::CaptureStderr();
        // catch returns the code of its script as a number, which shows that evalRule reports
        // break, continue and return and still passes them on.
        EXPECT_EQ(ok("catch {evalRule $script}"), std::to_string(c.code)) << c.script;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report) << c.script;
    }
    // An error's line stays a line of the whole rule, and so does a text that does not parse.
    testing::internal::CaptureStderr();
    fails("evalRule {set a 1\nset b 2\nerror late}");
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), "r.rl(13): Warning: during tcl evaluation\n");
    Tcl_SetVar(interp, "script", "set a 1\n\nset b \"open", TCL_GLOBAL_ONLY);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ok("catch {evalRule $script}"), "1");
    report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), "r.rl(13): Warning: during tcl evaluation\n");
    EXPECT_NE(report.find("missing \""), std::string::npos) << report;
    EXPECT_EQ(report.find("late"), std::string::npos) << report;
}

TEST_F(RuleHostTest, ARuleThatRemovesEvalRuleIsAnError) {
    use_project_driver();
    Outputs outputs(true, false);
    write(work / "a.rl",
          "rule FIRST\nViolation none FIRST\nrule HIDE\nrename evalRule gone\nrule LOST\nViolation none LOST\n");
    write(work / "all.lst", (work / "a.rl").string());
    EXPECT_EQ(run((work / "all.lst").string()), 1);
    EXPECT_EQ(outputs.table(), "\"\"\t\"\"\t-1\t\"FIRST\"\t\"\"\n");
    EXPECT_EQ(errors, (work / "a.rl").string() +
                          "(3): Error(s): evalRule renamed or deleted by a rule, the rules after it cannot run\n");
    EXPECT_EQ(err_error_count(), 1);
}

TEST_F(RuleHostTest, TheDriverRunsEveryRuleInItsOwnFrame) {
    use_project_driver();
    Outputs outputs(true, false);
    write(work / "rules" / "a.rl", "# rules about nothing in particular\n"
                                   "rule FIRST\n"
                                   "set mine 1\n"
                                   "Violation application $RuleName \"first\"\n"
                                   "rule SECOND\n"
                                   "if {[info exists mine]} {Violation application SECOND shared}\n"
                                   "set n 0\n"
                                   "incr n\n"
                                   "error \"second failed\"\n"
                                   "Violation application SECOND unreachable\n"
                                   "rule THIRD\n"
                                   "Violation application THIRD \"after a failure\"\n");
    // Names in a rule set are relative to the set's own folder, so b.rl means rules/b.rl, while
    // all.lst counts from the folder above.
    write(work / "rules" / "set.rst", "# a rule set\n\nb.rl\n");
    write(work / "rules" / "b.rl", "rule FOURTH\nViolation none FOURTH\n");
    write(work / "all.lst", "rules/a.rl\n\n# the set\nrules/set.rst\n");
    EXPECT_EQ(run((work / "all.lst").string()), 1);
    EXPECT_EQ(outputs.table(), "\"\"\t\"\"\t0\t\"FIRST\"\t\"first\"\n"
                               "\"\"\t\"\"\t0\t\"THIRD\"\t\"after a failure\"\n"
                               "\"\"\t\"\"\t-1\t\"FOURTH\"\t\"\"\n");
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
              (work / "rules/a.rl").string() + "(9): Warning: during tcl evaluation\n");
    EXPECT_NE(errors.find("second failed"), std::string::npos);
    EXPECT_EQ(ok("info exists CodeFile"), "0");
}

TEST_F(RuleHostTest, UnreadableRuleFilesFailCheckRulesAfterTheOthersRan) {
    use_project_driver();
    Outputs outputs(true, false);
    write(work / "ok.rl", "rule OK\nViolation none OK\n");
    // Text before the first rule makes the driver refuse the whole file, so LATE does not run
    // either.
    write(work / "bad.rl", "Violation none LOST\nrule LATE\nViolation none LATE\n");
    write(work / "all.lst", "missing.rl\nok.rl\nbad.rl\nnone.rst\n");
    EXPECT_EQ(run((work / "all.lst").string()), 1);
    EXPECT_EQ(outputs.table(), "\"\"\t\"\"\t-1\t\"OK\"\t\"\"\n");
    // Cutting the text at the newline shows that both unreadable names stand in one message.
    // Without that message substr throws and the test fails.
    std::string unreadable = errors.substr(errors.find("cannot read "));
    unreadable = unreadable.substr(0, unreadable.find('\n'));
    EXPECT_NE(unreadable.find((work / "missing.rl").string()), std::string::npos) << unreadable;
    EXPECT_NE(unreadable.find((work / "none.rst").string()), std::string::npos) << unreadable;
    EXPECT_NE(errors.find((work / "bad.rl").string() + "(1): text before the first rule"), std::string::npos);
    // checkRules reports these problems by failing, which the host treats as a warning, so no
    // error is counted.
    EXPECT_EQ(err_error_count(), 0);

    EXPECT_EQ(run((work / "nosuch.lst").string()), 1);
    EXPECT_NE(errors.find("cannot read " + (work / "nosuch.lst").string()), std::string::npos);
}

TEST_F(RuleHostTest, AListOfBlankLinesAndCommentsNamesNoRuleToRun) {
    struct Case {
        const char* text;
        bool nothing;
    };
    // The last case expects false although empty.rst does not exist here: a rule set counts as a
    // name without being opened.
    for (Case c : {Case{"", true}, Case{"\n  \t\n# a.rl\n   # b.rl\r\n", true}, Case{"# a.rl\n  a.rl\n", false},
                   Case{"empty.rst\n", false}}) {
        write(work / "rules.lst", c.text);
        EXPECT_EQ(rule_list_names_nothing((work / "rules.lst").c_str()), c.nothing) << c.text;
    }
    // What cannot be read is for the driver to report.
    EXPECT_FALSE(rule_list_names_nothing((work / "missing.lst").c_str()));
    // The folder exists but cannot be read as a list, so it gets the same answer as a missing
    // file.
    EXPECT_FALSE(rule_list_names_nothing(work.c_str()));
}

TEST_F(RuleHostTest, TheExampleRulesFindTheirFaults) {
    use_project_driver();
    File* file = build_file("app.c");
    SymbolFunction* upper = at(build_function(model.global(), "Upper"), file, 1);
    at(upper->function->scopeFunction.get(), file, 1);
    InstructionBlock* body = body_of(upper);
    at(append(body, InstructionGoto_new()), file, 2);
    // One switch without a default label, one with.
    for (uint32_t line : {3u, 6u}) {
        InstructionSwitch* choice = at(append(body, InstructionSwitch_new()), file, line);
        InstructionBlock* cases = at(build_block(body->scopeBlock), file, line);
        InstructionSwitch_set_body(choice, cases);
        Instruction* statement = at(append(cases, InstructionBreak_new()), file, line + 1);
        if (line == 6) Instruction_link_tag(statement, at(LabelDefault_new(), file, line + 1));
    }
    // A name that obeys the rule, to show that FUNCTION_NAME_CASE reports Upper alone.
    at(build_function(model.global(), "lower"), file, 9);
    write(work / "rules.lst", (project() / "examples/rules/example.rl").string());
    Outputs outputs(true, false);
    EXPECT_EQ(run((work / "rules.lst").string()), 1);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(outputs.table(), "\"app.c\"\t\"Upper\"\t2\t\"NO_GOTO\"\t\"goto statement\"\n"
                               "\"app.c\"\t\"Upper\"\t3\t\"SWITCH_DEFAULT\"\t\"switch without a default label\"\n"
                               "\"app.c\"\t\"\"\t1\t\"FUNCTION_NAME_CASE\"\t\"function name Upper is not in lower "
                               "case\"\n");
}

// The staged program copied into an installation of its own, run whole.
class RuleHostProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fen-rule-program.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "bin/linux");
        // The program finds its root from its own path, so this copy looks for a driver under the
        // temporary folder, where none exists yet. Copying keeps the execute permission.
        fs::copy_file(fs::path(FEN_STAGE_DIR) / "bin/linux/fen_vdms_cc", root / "bin/linux/fen_vdms_cc");
        // Opening the two streams is enough to create the empty lists named on the command line.
        std::ofstream(root / "files.lst");
        std::ofstream(root / "rules.lst");
    }
    void TearDown() override { fs::remove_all(root); }
    // The exit status; standard error goes to `errors`.
    int run() {
        // The order of the redirections matters: standard error is joined to the pipe first, then
        // standard output is discarded. The other way round both would be lost.
        std::string command = "cd " + root.string() + " && " + (root / "bin/linux/fen_vdms_cc").string() +
                              " files.lst rules.lst 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        errors.clear();
        while (std::fgets(buffer, sizeof buffer, pipe)) errors += buffer;
        // The loop above has read to the end of the output, so pclose just waits for the shell.
        // Its result is a wait status and has to be decoded; -1 stands for an end without an exit
        // status.
        int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path root;
    std::string errors;
};

TEST_F(RuleHostProgramTest, WithoutItsDriverTheRunEndsWithStatusOne) {
    // The rule list is empty, yet the driver is still loaded, so its absence fails the run.
    EXPECT_EQ(run(), 1);
    std::string driver = (root / "Scripts/fen_vdms_cc/fen_vdms_cc.tcl").string();
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), driver + "(1): Error(s): during tcl evaluation\n");
    EXPECT_NE(errors.find("fen_vdms_cc: 1 error(s).\n"), std::string::npos) << errors;

    fs::create_directories(root / "Scripts/fen_vdms_cc");
    std::ofstream(root / "Scripts/fen_vdms_cc/fen_vdms_cc.tcl") << "proc checkRules {f} {\n";
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), driver + "(1): Error(s): during tcl evaluation\n");
    EXPECT_NE(errors.find("missing close-brace"), std::string::npos) << errors;
}

} // namespace
} // namespace fen::test
