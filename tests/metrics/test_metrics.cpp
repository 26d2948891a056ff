// Function metrics: the begin and end of a function definition, the
// publication of its metrics and control counters, and its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metrics/metrics_recorder.h"
#include "instrument/inst_definition.h"
#include "instrument/instfunc.h"
#include "instrument/instgen_state.h"
#include "metrics/control_counters.h"
#include "metrics/control_numbering.h"
#include "metrics/entstore.h"
#include "metrics/front_end_options.h"
#include "metrics/metrics.h"

namespace fen {
namespace {

// Takes function definitions from inst_definition_begin to inst_definition_end by hand, with no
// parser: a test sets the counters of function_metrics, comment_metrics and the control table in
// between, and the end call publishes them through the entity store's sink to the recorder.
// Publication happens at the end call, so values must be set before it. The counters, the store
// and the node numbering are globals, which the fixture resets around each test. The names here
// are in publication order, since the tests compare whole lists.
const std::vector<std::string> function_keys = {
    "STMT",    "CALL_PATHS", "CALL", "VG",   "LEVL", "GOTO", "N_OUT",       "RETU",    "PARA",
    "LVAR",    "UPRO",       "MACP", "MACC", "N1",   "n1",   "N2",          "n2",      "BCOM",
    "lc_comm", "CCOM",       "BCOB", "LCOB", "CCOB", "PATH", "COND_STRUCT", "lc_line",
};

// The control counters follow the function's own keys. Row 0 is skipped because it is no counter;
// ctr_get gives 0 for it whatever is added.
std::vector<std::string> all_keys() {
    std::vector<std::string> keys = function_keys;
    for (int i = 1; i < CTR_ROWS; ++i) keys.push_back(control_counters[i].name);
    return keys;
}

// The recorder is a member, so its sink is in place before SetUp runs and stays until after
// TearDown. It outlasts entstore_init, or no rows would arrive.
class MetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        front_end_options.source_name = "foo";
        instfunc_tables_init();
        entstore_init();
        metrics_file_init();
        instgen_begin_file();
        metrics_reset_comments();
        ctl_listing_init();
    }
    void TearDown() override {
        metrics_file_init();
        instgen_begin_file();
        instfunc_tables_free();
        instfunc_reset_all();
        entstore_free_all();
        // The options are global too; without this, the source name foo would reach tests that run
        // later in the same program.
        front_end_options = FrontEndOptions{};
    }
    test::MetricRecorder recorder;
};

TEST_F(MetricsTest, AnEmptyFunctionPublishesEveryKeyInOrderWithItsStartValues) {
    inst_definition_begin("f", 3, false);
    EXPECT_EQ(in_function_body, 1);
    ASSERT_NE(inst.function, nullptr);
    EXPECT_STREQ(inst.display_name, "f");
    // No return statement is parsed here, so the test counts the one exit itself.
    ++function_metrics.N_OUT;
    ++function_metrics.RETU;
    inst_definition_end(5, 1.0f, 1);
    EXPECT_EQ(recorder.keys_of("f"), all_keys());
    // 26 function keys and 18 control counters. A new counter row changes this sum.
    EXPECT_EQ(all_keys().size(), 44u);
    for (const auto& [key, value] : recorder.values_of("f")) {
        float expected = 0.0f;
        if (key == "VG" || key == "LEVL" || key == "N_OUT" || key == "RETU" || key == "PATH") expected = 1.0f;
        if (key == "lc_line") expected = 3.0f;
        EXPECT_EQ(value, expected) << key;
    }
    EXPECT_EQ(in_function_body, 0);
    EXPECT_EQ(inst.function, nullptr);
    EXPECT_EQ(inst.display_name, nullptr);
}

TEST_F(MetricsTest, AnUndefinedPathIsTheOnlyKeyLeftOut) {
    inst_definition_begin("f", 1, false);
    // A path count of -1 means undefined, and the sink never sees it.
    inst_definition_end(1, -1.0f, 0);
    std::vector<std::string> expected = all_keys();
    std::erase(expected, "PATH");
    EXPECT_EQ(recorder.keys_of("f"), expected);
}

TEST_F(MetricsTest, CountsAndDerivedControlCountersArePublished) {
    inst_definition_begin("f", 10, false);
    FunctionMetrics& m = function_metrics;
    // VG starts at 1, so adding 3 publishes 4.
    m.VG += 3;
    m.LEVL = 4;
    m.GOTO = 2;
    m.CALL = 5;
    m.UPRO = 2;
    m.MACP = 1;
    m.MACC = 3;
    m.COND_STRUCT = 1;
    m.declarator_count = 7;
    // The sums expected below follow from these rows: one for, two whiles and one do-while make
    // ct_loop 4; if and switch make ct_decis 2; break, continue and the two gotos make ct_bran 4.
    // ct_nest is 3, one less than LEVL.
    for (int row : {CTR_FOR, CTR_WHILE, CTR_WHILE, CTR_DOWHILE, CTR_IF, CTR_SWITCH, CTR_BREAK_INLOOP, CTR_CONTINUE})
        ctr_add(row, 1);
    ctr_add(CTR_LC_PARSE, 2);
    inst_definition_end(19, 12.0f, 1);
    const std::pair<const char*, float> expected[] = {
        {"VG", 4},      {"LEVL", 4},    {"GOTO", 2},     {"CALL", 5},     {"UPRO", 2},        {"MACP", 1},
        {"MACC", 3},    {"LVAR", 7},    {"PATH", 12},    {"lc_line", 10}, {"COND_STRUCT", 1}, {"ct_nest", 3},
        {"ct_bran", 4}, {"ct_loop", 4}, {"ct_decis", 2}, {"ct_while", 2}, {"lc_parse", 2},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(recorder.value("f", key), value) << key;
}

TEST_F(MetricsTest, ParametersComeFromTheListElseFromTheOldStyleDeclarators) {
    struct Case {
        int32_t param_count;
        int32_t declarators;
        float para;
    };
    // A parameter list wins over declarators (2 of 2 and 5); without one the declarators count
    // (3); with neither the result is 0.
    for (const Case& c : {Case{2, 5, 2}, Case{0, 3, 3}, Case{0, 0, 0}}) {
        inst_definition_begin("f", 1, false);
        function_metrics.param_count = c.param_count;
        function_metrics.declarator_count = c.declarators;
        metrics_parameters_done();
        // The declarators seen so far were parameters. Were the count not cleared, they would be
        // published again as local variables in LVAR.
        EXPECT_EQ(function_metrics.declarator_count, 0);
        ++function_metrics.declarator_count;
        recorder.rows.clear();
        inst_definition_end(1, 1.0f, 1);
        EXPECT_EQ(recorder.value("f", "PARA"), c.para);
        EXPECT_EQ(recorder.value("f", "LVAR"), 1.0f);
    }
}

TEST_F(MetricsTest, CommentsBeforeTheFirstTokenMoveIntoTheFunction) {
    // Pending comments are part of the total. Blocks, lines and letters before the function are
    // total less pending: 3 - 1 = 2, 5 - 2 = 3, 40 - 10 = 30. The pending ones go to the function
    // with those added in its body: 1 + 1 = 2, 2 + 1 = 3, 10 + 0 = 10.
    comment_metrics.total = CommentCounts{3, 5, 40};
    comment_metrics.pending = CommentCounts{1, 2, 10};
    inst_definition_begin("f", 1, false);
    comment_metrics.pending.blocks += 1;
    comment_metrics.pending.lines += 1;
    inst_definition_end(2, 1.0f, 1);
    const std::pair<const char*, float> expected[] = {
        {"BCOB", 2}, {"LCOB", 3}, {"CCOB", 30}, {"BCOM", 2}, {"lc_comm", 3}, {"CCOM", 10},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(recorder.value("f", key), value) << key;
    EXPECT_EQ(comment_metrics.total.letters, 0);
    EXPECT_EQ(comment_metrics.pending.blocks, 0);
}

TEST_F(MetricsTest, TheRecordKeepsCallsNodesAndCalleesAndTheNumberingRestarts) {
    inst_definition_begin("f", 1, false);
    function_metrics.CALL = 2;
    function_metrics.distinct_callees = 1;
    ctl_line(CtlKind::Begin, "", 1);
    ctl_line(CtlKind::If, "a", 1);
    // Kept now, because the end call clears inst.function while the record itself lives on.
    InstFunc* record = inst.function;
    inst_definition_end(3, 1.0f, 1);
    EXPECT_EQ(record->call_count, 2);
    // After nodes 1 and 2 the counter stands at 3, and that is the value recorded.
    EXPECT_EQ(record->node_count, 3);
    EXPECT_EQ(record->distinct_callees, 1);
    EXPECT_EQ(ctl_current_number(), 1);
}

TEST_F(MetricsTest, MainStaticAndInlineFunctionsAreLocalToTheFile) {
    instfunc_static_add("s");
    struct Case {
        const char* name;
        bool declared_local;
        const char* display;
    };
    // main is local by its name, s by the static entry above, i by the flag passed in; g has none
    // of these and keeps its plain name.
    for (const Case& c : {Case{"main", false, "foo/main"}, Case{"s", false, "foo/s"}, Case{"i", true, "foo/i"},
                          Case{"g", false, "g"}}) {
        inst_definition_begin(c.name, 1, c.declared_local);
        EXPECT_STREQ(inst.display_name, c.display);
        inst_definition_end(1, 1.0f, 1);
        EXPECT_FALSE(recorder.keys_of(c.display).empty()) << c.display;
    }
}

TEST_F(MetricsTest, AFunctionWithoutANameHasNoRecordAndPublishesNothing) {
    // A named function comes first, so that a leftover component or record of f would show up as
    // rows of the nameless one.
    inst_definition_begin("f", 1, false);
    inst_definition_end(1, 1.0f, 1);
    recorder.rows.clear();
    inst_definition_begin(nullptr, 4, false);
    EXPECT_EQ(inst.function, nullptr);
    EXPECT_EQ(in_function_body, 1);
    inst_definition_end(6, 1.0f, 1);
    EXPECT_TRUE(recorder.rows.empty());
    EXPECT_EQ(instfunc_nth(2), nullptr);
}

TEST_F(MetricsTest, ComponentIdsKeepRisingAcrossFiles) {
    inst_definition_begin("f", 1, false);
    inst_definition_end(1, 1.0f, 1);
    inst_definition_begin("g", 2, false);
    inst_definition_end(2, 1.0f, 1);
    entstore_init_hook();
    inst_definition_begin("f", 1, false);
    inst_definition_end(1, 1.0f, 1);
    std::vector<uint32_t> ids;
    // A component's rows come one after another with the same id, so comparing with the last id
    // kept gives one entry per definition: f, g, and f of the second store.
    for (const test::RecordedMetric& row : recorder.rows)
        if (ids.empty() || ids.back() != row.component_id) ids.push_back(row.component_id);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
}

TEST_F(MetricsTest, ControlCountersIgnoreRowsOutsideTheTable) {
    ctr_reset_all();
    ctr_increment_if(CTR_IF, 0);
    ctr_increment_if(CTR_IF, 1);
    ctr_add(CTR_CASE, 3);
    ctr_set(CTR_LOOP, 7);
    // The rows just below and just past the table. The checks after the loop show that the rows
    // inside kept their values.
    for (int outside : {-1, 0, CTR_ROWS}) {
        ctr_add(outside, 1);
        ctr_set(outside, 1);
        EXPECT_EQ(ctr_get(outside), 0);
    }
    EXPECT_EQ(ctr_get(CTR_IF), 1);
    EXPECT_EQ(ctr_get(CTR_CASE), 3);
    EXPECT_EQ(ctr_get(CTR_LOOP), 7);
    ctr_reset_all();
    for (int i = 1; i < CTR_ROWS; ++i) EXPECT_EQ(ctr_get(i), 0);
}

} // namespace
} // namespace fen
