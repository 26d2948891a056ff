// Function metrics of whole functions through the real front end: each
// example is analysed by an analyser call with a recorder on the entity
// store's metric sink.
#include <gtest/gtest.h>

#include <tcl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analyser/analysis_call.h"
#include "analyser/job.h"
#include "analyser/parse_file.h"
#include "analyser_fixture.h"
#include "common/model_builder.h"
#include "metrics/metrics_recorder.h"
#include "lexing/lex_macro.h"
#include "metrics/entstore.h"
#include "instrument/instfunc.h"
#include "parsing/grammar.tab.h"
#include "parsing/scope.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_source.h"
#include "support/err.h"
#include "support/str.h"

namespace fen::test {
namespace {

using Metrics = std::vector<std::pair<const char*, float>>;

// The recorder gathers rows over all analyse() calls of a test, so a test that reuses a component
// name clears recorder.rows when older rows could answer for newer ones.
class MetricsExampleTest : public AnalyserTest {
protected:
    void SetUp() override {
        AnalyserTest::SetUp();
        model_ = std::make_unique<ModelSession>();
        const char* path = std::getenv("PATH");
        // getenv may return null, from which a std::string must not be built, hence the fallback
        // path.
        previous_path_ = path ? path : "/usr/bin:/bin";
        setenv("PATH", (std::string(FEN_STAGE_DIR) + "/bin/linux:" + previous_path_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", previous_path_.c_str(), 1);
        model_.reset();
        AnalyserTest::TearDown();
    }
    // One analyser call on the words of a line (own preprocessor unless full).
    void analyse(std::vector<std::string> words, bool full = false) {
        words.insert(words.begin(), {"/r/bin/linux/fen_vdms_cc", "-c"});
        // Goes in after the program path and -c, so analyse({"ex.c"}) runs the words fen_vdms_cc
        // -c -nocccp ex.c.
        if (!full) words.insert(words.begin() + 2, "-nocccp");
        testing::internal::CaptureStdout();
        analyzer_run(argc(), args(std::move(words)));
        testing::internal::GetCapturedStdout();
        job_free();
    }
    void expect_metrics(const std::string& component, const Metrics& expected, const std::string& context) {
        // A component without rows is reported as missing instead of as a series of wrong values.
        // The ASSERT leaves this helper only; the calling test goes on.
        ASSERT_FALSE(recorder.keys_of(component).empty()) << context << ": no metrics for " << component;
        for (const auto& [key, value] : expected) {
            // Exact comparison of floats is fine here, as the expected values are small whole
            // numbers.
            EXPECT_EQ(recorder.value(component, key), value) << context << ": " << component << " " << key;
        }
    }
    MetricRecorder recorder;

private:
    std::unique_ptr<ModelSession> model_;
    std::string previous_path_;
};

// The component is the name the metrics are filed under: the plain function name, or for a static
// function the file's base name in front, as in "ex/f" for ex.c.
struct Example {
    const char* what;
    const char* source;
    const char* component;
    Metrics metrics;
};

// The nested loops give VG 4, one more than their for, while and if, and LEVL 4, one more than
// ct_nest. In the switch, case 1, case 2 and default make ct_case 3, but the first two share one
// path, so ct_casepath is 2. N_OUT is 3 for the body with two returns because falling off the end
// is an exit too; the goto example ends in a return, so there it is 1.
TEST_F(MetricsExampleTest, WholeFunctionsInTheOwnPreprocessor) {
    // CALL counts call sites and UPRO distinct callees: g(); g(); h(); gives 3 and 2. COND_STRUCT
    // counts the break in the switch, and the break and continue in the loop example.
    const Example examples[] = {
        {"the simplest function",
         "int f(void) { return 0; }\n",
         "f",
         {{"CALL", 0},
          {"VG", 1},
          {"LEVL", 1},
          {"GOTO", 0},
          {"N_OUT", 1},
          {"RETU", 1},
          {"PARA", 0},
          {"LVAR", 0},
          {"UPRO", 0},
          {"COND_STRUCT", 0},
          {"ct_nest", 0},
          {"lc_line", 1},
          {"PATH", 1},
          {"lc_parse", 0}}},
        {"nested loops",
         "void f(int n, int m)\n"
         "{\n"
         "    int i, j;\n"
         "    for (i = 0; i < n; i++)\n"
         "        while (j < m)\n"
         "            if (i) j++;\n"
         "}\n",
         "f",
         {{"LEVL", 4},
          {"ct_nest", 3},
          {"VG", 4},
          {"PARA", 2},
          {"LVAR", 2},
          {"ct_for", 1},
          {"ct_while", 1},
          {"ct_if", 1},
          {"ct_loop", 2},
          {"ct_decis", 1},
          {"N_OUT", 1},
          {"RETU", 0},
          {"lc_line", 7}}},
        {"a switch with a label run and a default",
         "void f(int x)\n"
         "{\n"
         "    switch (x) { case 1: case 2: g(); break; default: h(); }\n"
         "}\n",
         "f",
         {{"ct_case", 3},
          {"ct_casepath", 2},
          {"VG", 2},
          {"ct_switch", 1},
          {"ct_break_inswitch", 1},
          {"COND_STRUCT", 1},
          {"CALL", 2},
          {"UPRO", 2},
          {"LEVL", 2},
          {"ct_decis", 1}}},
        {"a body that falls off its end after two returns",
         "int f(int a)\n"
         "{\n"
         "    if (a) return 1;\n"
         "    if (a > 1) return 2;\n"
         "}\n",
         "f",
         {{"N_OUT", 3}, {"RETU", 2}, {"VG", 3}, {"ct_if", 2}}},
        {"calls of names not yet defined",
         "void f(void) { g(); g(); h(); }\nvoid g(void) { h(); }\n",
         "f",
         {{"CALL", 3}, {"UPRO", 2}}},
        {"gotos",
         "void f(int a)\n"
         "{\n"
         "again:\n"
         "    if (a) goto again;\n"
         "    goto done;\n"
         "done:\n"
         "    return;\n"
         "}\n",
         "f",
         {{"GOTO", 2}, {"ct_bran", 2}, {"RETU", 1}, {"N_OUT", 1}, {"VG", 2}}},
        {"break and continue in a loop",
         "void f(int n) { while (n) { if (n) break; continue; } }\n",
         "f",
         {{"ct_break_inloop", 1}, {"ct_continue", 1}, {"COND_STRUCT", 2}, {"ct_bran", 2}, {"lc_line", 1}}},
        {"a function on one line",
         "int f(int b) { int a = b; if (a) return a; return 0; }\n",
         "f",
         {{"lc_line", 1}, {"N_OUT", 2}, {"RETU", 2}, {"PARA", 1}, {"LVAR", 1}, {"VG", 2}}},
        {"a static function",
         "static int f(void) { return 0; }\nint main(void) { return f(); }\n",
         "ex/f",
         {{"CALL", 0}}},
    };
    for (const Example& example : examples) {
        write_file("ex.c", example.source);
        // The examples nearly all define an f, so rows left from the previous one could hide a
        // missing result.
        recorder.rows.clear();
        analyse({"ex.c"});
        expect_metrics(example.component, example.metrics, example.what);
    }
    // The recorder still holds the rows of the last example, the one with a main. Though not
    // static, that main is filed under the file's base name.
    EXPECT_FALSE(recorder.keys_of("ex/main").empty()) << "main is always local";
}

// The macros' own expressions do not count: their tokens come from macro text.
TEST_F(MetricsExampleTest, MacroUsesFromBothPreprocessors) {
    // In f, the use of MAX gives MACP 1 and the N after the plus sign gives MACC 1. The N inside
    // the argument of MAX adds nothing, as g shows: its only N is such an argument and its MACC is
    // 0.
    const char* body = "int f(int x)\n{\n    return MAX(x, N) + N;\n}\nint g(int x) { return MAX(x, N); }\n";
    const Metrics f_uses = {{"MACP", 1}, {"MACC", 1}, {"ct_ternary", 0}, {"CALL", 0}};
    const Metrics g_uses = {{"MACP", 1}, {"MACC", 0}};
    // Full mode first: -nocccp, once given, stays for the rest of the run.
    write_file("full.c", std::string("#define N 10\n#define MAX(a,b) ((a)>(b)?(a):(b))\n") + body);
    analyse({"full.c"}, true);
    expect_metrics("f", f_uses, "full preprocessor");
    expect_metrics("g", g_uses, "full preprocessor");
    recorder.rows.clear();
    // own.c has no #define lines; the same two macros reach it from this definition file through
    // -ddef.
    write_file("defs.def", "D MAX(a, b) ((a)>(b)?(a):(b))\nD N 10\n");
    write_file("own.c", body);
    analyse({"-ddef", "defs.def", "own.c"});
    expect_metrics("f", f_uses, "own preprocessor");
    expect_metrics("g", g_uses, "own preprocessor");
}

TEST_F(MetricsExampleTest, CommentsBeforeAndInsideAFunction) {
    // The counted comments before f form one block (BCOB 1) of three lines, since the empty line
    // between them does not split it. CCOB 11 is the letters of "one", "two" and "three", 3 + 3 +
    // 5, without blanks or comment marks, and CCOM 6 is "inside". The first comment belongs to y's
    // side of the file and is left out. lc_line 6 runs from the line of f's declarator to its
    // closing brace.
    write_file("c.c", "int x;\n"
                      "/* ignored: before the data definition */\n"
                      "int y;\n"
                      "/* one */\n"
                      "\n"
                      "/* two\n"
                      "   three */\n"
                      "int f(void)\n"
                      "{\n"
                      "\n"
                      "    // inside\n"
                      "    return 0;\n"
                      "}\n");
    analyse({"c.c"});
    expect_metrics("f",
                   {{"BCOB", 1}, {"LCOB", 3}, {"CCOB", 11}, {"BCOM", 1}, {"lc_comm", 1}, {"CCOM", 6}, {"lc_line", 6}},
                   "comments");
}

TEST_F(MetricsExampleTest, ASyntaxErrorCountsItsRecovery) {
    struct Case {
        const char* statement;
        float lc_parse;
        const char* what;
    };
    const Case cases[] = {
        // One error token: the rest of the statement is skipped at once.
        {"    a = = 1;\n", 1, "one line"},
        // The error token and the two lines the skip reads.
        {"    a = = 1\n        + 2\n        + 3;\n", 3, "three lines"},
    };
    // The valid return after the bad statement must still be counted, hence RETU 1, and g follows
    // to show that lc_parse starts from 0 in the next function.
    for (const Case& c : cases) {
        write_file("e.c", std::string("int f(int a)\n{\n") + c.statement +
                              "    return a;\n}\nint g(void)\n{\n    return 0;\n}\n");
        testing::internal::CaptureStderr();
        analyse({"e.c"});
        testing::internal::GetCapturedStderr();
        expect_metrics("f", {{"lc_parse", c.lc_parse}, {"RETU", 1}}, c.what);
        // None once the recovery is over.
        expect_metrics("g", {{"lc_parse", 0}}, c.what);
    }
}

TEST_F(MetricsExampleTest, TwoFilesInOneCallKeepRaisingComponentIds) {
    write_file("a.c", "int f(void) { return 0; }\nint g(void) { return 0; }\n");
    write_file("b.c", "int f(void) { return 1; }\n");
    analyse({"a.c", "b.c"});
    std::vector<uint32_t> ids;
    // Neighbouring rows with the same id collapse into one entry. An id that came back after
    // another would add a fourth entry and fail the size check.
    for (const RecordedMetric& row : recorder.rows)
        if (ids.empty() || ids.back() != row.component_id) ids.push_back(row.component_id);
    ASSERT_EQ(ids.size(), 3u);
    // The ids belong to f and g of a.c and then f of b.c, which gets a new, higher id although the
    // name was seen before.
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
}

TEST_F(MetricsExampleTest, AWideSwitch) {
    std::string wide = "int f(int op)\n{\n    int r = 0;\n    switch (op) {\n";
    // For i = 7 the line reads "case 7: r += 7; break;". There is no default, so the 200 paths
    // give VG 201, while the 200 breaks make up both ct_break_inswitch and COND_STRUCT.
    for (int i = 0; i < 200; ++i)
        wide += "    case " + std::to_string(i) + ": r += " + std::to_string(i) + "; break;\n";
    wide += "    }\n    return r;\n}\n";
    write_file("wide.c", wide);
    analyse({"wide.c"});
    expect_metrics("f",
                   {{"ct_case", 200},
                    {"ct_casepath", 200},
                    {"VG", 201},
                    {"ct_break_inswitch", 200},
                    {"COND_STRUCT", 200},
                    {"ct_switch", 1}},
                   "200 cases");
}

// One file as the analysis driver runs it, with zpv_func published before
// the clean-up, as the instrumentation generator does at its close.
std::string published_functions(const char* path, const char* base) {
    Tcl_Interp* interp = Tcl_CreateInterp();
    // Duplicated on the heap because the field is released with free below, then set to null so
    // that no stale pointer outlives the call.
    parse_file_state.source_name = str_dup(base);
    parse_file_init();
    parse_load_definitions(nullptr, lex_tool_name(), job_platform_name(), 0, nullptr, 0);
    std::string list;
    // If the file cannot be opened the list stays empty, but the clean-up below still runs.
    if (pp_open_source(path, 0)) {
        entstore_init_hook();
        unit_begin(pp_main_file());
        yyparse();
        instfunc_publish(interp);
        // The text belongs to the interpreter, so it is copied into list before Tcl_DeleteInterp.
        list = Tcl_GetString(Tcl_GetVar2Ex(interp, "zpv_func", nullptr, TCL_GLOBAL_ONLY));
        unit_end();
    }
    parse_file_cleanup();
    std::free(parse_file_state.source_name);
    parse_file_state.source_name = nullptr;
    Tcl_DeleteInterp(interp);
    return list;
}

TEST_F(MetricsExampleTest, ZpvFuncListsEachFilesRecordsInCreationOrder) {
    write_file("a.c", "static int g(int x) { return x; }\n"
                      "int f(void) { return g(1) + h(2) + g(3); }\n");
    write_file("b.c", "int k(void) { if (k()) return 1; return 0; }\n");
    // No option words are parsed on this path, so the own preprocessor is chosen directly and not
    // by -nocccp.
    job_set_full_preprocessing(0);
    // The number after the name follows creation order, and it starts at 1 again for b.c. h has no
    // definition and gets its record from the call. The 3 in f's record matches its three calls,
    // to g, h and g.
    EXPECT_EQ(published_functions("a.c", "a"), "{a/g 1 1 0 0 0 {} 0 0} {f 2 1 3 0 0 {} 0 0} {h 3 -1 0 0 0 {} 0 0}");
    EXPECT_EQ(published_functions("b.c", "b"), "{k 1 3 1 0 0 {} 0 0}");
}

} // namespace
} // namespace fen::test
