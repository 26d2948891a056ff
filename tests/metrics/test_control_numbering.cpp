// Control node numbering, switch groups and the two source captures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexing/capture.h"
#include "metrics/control_numbering.h"
#include "preprocessor/pp_args.h"
#include "support/str.h"

namespace fen {
namespace {

class CtlTest : public ::testing::Test {
protected:
    void SetUp() override { start_call(); }
    void TearDown() override { start_call(); }
    // As an analyser call starts.
    static void start_call() {
        ctl_listing_init();
        capture_stop_all();
    }
};

TEST_F(CtlTest, NodesAreNumberedFromOneAndRestartAfterAReset) {
    EXPECT_EQ(ctl_line(CtlKind::Begin, "", 1), 1);
    EXPECT_EQ(ctl_line(CtlKind::If, "a", 2), 2);
    EXPECT_EQ(ctl_line(CtlKind::Else, "a", 3), 3);
    EXPECT_EQ(ctl_current_number(), 4);
    ctl_reset_number();
    EXPECT_EQ(ctl_current_number(), 1);
}

// One switch as a string of steps: 'c' case label, 'd' default label, 's' a
// statement (its case-entry flush), '}' the end. The results are what each
// step returns.
std::vector<int32_t> run_switch(const std::string& steps) {
    std::vector<int32_t> results;
    ctl_switch_push(str_dup("x"));
    for (char step : steps) {
        switch (step) {
        case 'c': results.push_back(ctl_case_label(str_dup("1"), 1)); break;
        case 'd': results.push_back(ctl_default_label(1)); break;
        case 's': results.push_back(ctl_case_flush()); break;
        case '}': results.push_back(ctl_switch_pop(1)); break;
        }
    }
    return results;
}

TEST_F(CtlTest, CaseLabelsInARowShareOneNodeAndDefaultsAreImplicitOnlyWhenMissing) {
    struct Case {
        const char* steps;
        std::vector<int32_t> results;
        int32_t next_node; // the counter after the switch
    };
    const Case cases[] = {
        // case 1: case 2: f(); break; default: g(); }
        {"ccssds}", {1, 1, 1, 0, 2, 2, 0}, 3},
        // No default: the end numbers one and returns it.
        {"cscs}", {1, 1, 2, 2, 3}, 4},
        // A default in the middle is numbered like any group; none at the end.
        {"csdscs}", {1, 1, 2, 2, 3, 3, 0}, 4},
        // A default whose group is still open at the end takes no new number.
        {"csd}", {1, 1, 2, 0}, 3},
        // A case group still open at the end holds the implicit default.
        {"csc}", {1, 1, 2, 2}, 3},
        // An empty switch: one implicit default node.
        {"}", {1}, 2},
    };
    for (const Case& c : cases) {
        ctl_reset_number();
        EXPECT_EQ(run_switch(c.steps), c.results) << c.steps;
        EXPECT_EQ(ctl_current_number(), c.next_node) << c.steps;
        EXPECT_EQ(ctl_switch_pop(1), 0) << c.steps << ": the frame was closed";
    }
}

TEST_F(CtlTest, WithoutAnOpenSwitchLabelsAndPopsDoNothing) {
    EXPECT_EQ(ctl_case_label(str_dup("1"), 1), 0);
    EXPECT_EQ(ctl_default_label(1), 0);
    EXPECT_EQ(ctl_case_flush(), 0);
    EXPECT_EQ(ctl_switch_pop(1), 0);
    EXPECT_EQ(ctl_current_number(), 1);
}

TEST_F(CtlTest, SixtyNestedSwitchesNumberEachLevelOnItsOwn) {
    constexpr int depth = 60;
    std::vector<int32_t> label_nodes;
    for (int i = 0; i < depth; ++i) {
        ctl_switch_push(str_dup("x"));
        label_nodes.push_back(ctl_case_label(str_dup("1"), i));
        EXPECT_EQ(ctl_case_flush(), label_nodes.back());
    }
    for (int i = 0; i < depth; ++i) EXPECT_EQ(label_nodes[static_cast<size_t>(i)], i + 1);
    // Each level ends without default: implicit defaults 61, 62, ... innermost first.
    for (int i = 0; i < depth; ++i) EXPECT_EQ(ctl_switch_pop(1), depth + 1 + i);
    EXPECT_EQ(ctl_switch_pop(1), 0);
}

TEST_F(CtlTest, ListingInitResetsCounterAndFrames) {
    ctl_line(CtlKind::While, "w", 1);
    ctl_switch_push(str_dup("x"));
    ctl_listing_init();
    EXPECT_EQ(ctl_current_number(), 1);
    EXPECT_EQ(ctl_switch_pop(1), 0);
}

TEST_F(CtlTest, StopAllEndsBothCaptures) {
    capture_source_start();
    capture_expanded_start();
    capture_stop_all();
    EXPECT_STREQ(capture_source_take(), "");
    EXPECT_STREQ(capture_expanded_take(), "");
}

TEST_F(CtlTest, CapturesTakeTheirTextWithoutTheClosingToken) {
    capture_source_start();
    capture_expanded_start();
    for (const char* token : {"N", "<", "10", ")"}) {
        capture_source_add(token);
        capture_expanded_add(token);
    }
    capture_expanded_add("!");
    EXPECT_EQ(std::string(capture_source_take()), "N<10");
    EXPECT_EQ(std::string(capture_expanded_take()), "N<10)");
    // Off again: nothing more is kept.
    capture_source_add("x");
    EXPECT_STREQ(capture_source_take(), "");
}

TEST_F(CtlTest, ATakeWithoutStartGivesEmptyTextAndLeavesTheOtherCapture) {
    capture_expanded_start();
    capture_expanded_add("a)");
    EXPECT_STREQ(capture_source_take(), "");
    EXPECT_EQ(std::string(capture_expanded_take()), "a");
    capture_source_start();
    EXPECT_STREQ(capture_source_take(), "") << "an empty capture does not underflow";
}

TEST_F(CtlTest, ACaptureLeftOnByRecoveryDoesNotPrefixTheNextCondition) {
    capture_source_start();
    capture_source_add("lost");
    capture_stop_all();
    capture_source_start();
    capture_source_add("kept;");
    EXPECT_EQ(std::string(capture_source_take()), "kept");
}

TEST_F(CtlTest, MacroCallsAreWrittenIntoTheSourceCaptureOnly) {
    char* object_like[] = {PpObjectLikeMark, nullptr};
    char first[] = "x";
    char second[] = "y + 1";
    char* with_arguments[] = {first, second, nullptr};
    char* no_arguments[] = {nullptr};
    capture_macro_call("IGNORED", with_arguments);
    capture_source_start();
    capture_expanded_start();
    capture_macro_call("N", object_like);
    capture_source_add("+");
    capture_macro_call("MAX", with_arguments);
    capture_source_add("+");
    capture_macro_call("F", no_arguments);
    capture_source_add(")");
    EXPECT_EQ(std::string(capture_source_take()), "N+MAX(x, y + 1)+F()");
    EXPECT_STREQ(capture_expanded_take(), "");
}

} // namespace
} // namespace fen
