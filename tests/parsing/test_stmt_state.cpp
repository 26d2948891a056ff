// The statement state's stacks: counts saved as floats, pops of empty
// stacks, and the unwinding of entries that a construct whose end error
// recovery skipped left behind.
#include <gtest/gtest.h>

#include "parsing/stmt_state.h"

using namespace fen;

namespace {

// The functions under test share the global stmt_state, so every test starts by resetting it. The
// counts are then set by hand to one open path with no returns and no breaks.
class StmtStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        stmt_state_begin_file();
        stmt_state.path_acc = 1.0F;
        stmt_state.path_ret = 0.0F;
        stmt_state.path_brk = 0.0F;
    }
};

TEST_F(StmtStateTest, EmptyStacksPopNothing) {
    float count = 7.0F;
    // Popping an empty stack leaves the target as it was, so the caller's 7 survives.
    stmt_path_pop(&count);
    EXPECT_EQ(count, 7.0F);
    stmt_state.path_acc = 3.0F;
    stmt_paths_leave_function();
    EXPECT_EQ(stmt_state.path_acc, 3.0F);
    stmt_paths_restore(5, 2.0F);
    EXPECT_EQ(stmt_state.path_ret, 0.0F);
    stmt_loop_leave(5);
    EXPECT_EQ(stmt_state.loop_context, LOOP_CONTEXT_NONE);
    // With nothing to pop the two flags have different defaults: 1 for label follow, 0 for default
    // seen.
    EXPECT_EQ(stmt_label_follow_pop(5), 1);
    EXPECT_EQ(stmt_default_seen_pop(5), 0);
    // There is no entry to mark; the call only has to cope with that.
    stmt_default_seen_set();
}

// 2^40 paths do not fit a 32-bit integer; the count must come back whole.
TEST_F(StmtStateTest, FunctionFrameKeepsCountsBeyondTheIntegerRange) {
    stmt_state.path_acc = 1099511627776.0F;
    stmt_state.path_ret = 3.0F;
    stmt_state.path_brk = 0.5F;
    stmt_paths_enter_function();
    EXPECT_EQ(stmt_state.path_acc, 1.0F);
    EXPECT_EQ(stmt_state.path_ret, 0.0F);
    EXPECT_EQ(stmt_state.path_brk, 0.0F);
    stmt_state.path_ret = 4.0F;
    // The total is the returns so far plus the paths that reach the end: 4 + 2 = 6. A negative
    // argument is passed through unchanged instead of being added.
    EXPECT_EQ(stmt_function_path_count(2.0F), 6.0F);
    EXPECT_EQ(stmt_function_path_count(-1.0F), -1.0F);
    stmt_paths_leave_function();
    EXPECT_EQ(stmt_state.path_acc, 1099511627776.0F);
    EXPECT_EQ(stmt_state.path_ret, 3.0F);
    EXPECT_EQ(stmt_state.path_brk, 0.5F);
    EXPECT_TRUE(stmt_state.path_stack.empty());
}

// A body's returns count once per path into the construct.
TEST_F(StmtStateTest, BodyRestoreAddsItsReturnsPerEntryPath) {
    stmt_state.path_ret = 1.0F;
    stmt_state.path_brk = 2.0F;
    const int32_t mark = stmt_mark_new();
    stmt_paths_save(mark);
    EXPECT_EQ(stmt_state.path_ret, 0.0F);
    EXPECT_EQ(stmt_state.path_brk, 0.0F);
    stmt_state.path_ret = 2.0F;
    stmt_state.path_brk = 9.0F;
    // The 2 returns of the body count 3 times on top of the saved 1, giving 7. The 9 breaks belong
    // to the body and are dropped in favour of the saved 2.
    stmt_paths_restore(mark, 3.0F);
    EXPECT_EQ(stmt_state.path_ret, 7.0F);
    EXPECT_EQ(stmt_state.path_brk, 2.0F);
}

TEST_F(StmtStateTest, ClosesUnwindWhatSkippedEndsLeftBehind) {
    stmt_paths_enter_function();
    const int32_t outer = stmt_mark_new();
    stmt_loop_enter(outer, LOOP_CONTEXT_SWITCH);
    stmt_paths_save(outer);
    stmt_default_seen_push(outer);
    stmt_label_follow_push(outer, 1);
    const int32_t inner = stmt_mark_new();
    stmt_loop_enter(inner, LOOP_CONTEXT_LOOP);
    stmt_state.path_brk = 5.0F;
    stmt_paths_save(inner);
    stmt_default_seen_push(inner);
    stmt_default_seen_set();
    stmt_label_follow_push(inner, 0);

    // Closing outer first discards the inner entry above it, so the answer is outer's 1 and not
    // inner's 0. The default flag works the same way: only inner's was set.
    EXPECT_EQ(stmt_label_follow_pop(outer), 1);
    EXPECT_EQ(stmt_default_seen_pop(outer), 0);
    stmt_loop_leave(outer);
    EXPECT_EQ(stmt_state.loop_context, LOOP_CONTEXT_NONE);
    stmt_paths_restore(outer, 1.0F);
    // The 5 breaks saved for inner are discarded, and outer's own saved 0 comes back. The three
    // entries still on the stack are the function's frame of acc, ret and brk.
    EXPECT_EQ(stmt_state.path_brk, 0.0F);
    EXPECT_EQ(stmt_state.path_stack.size(), 3U);
    EXPECT_TRUE(stmt_state.loop_context_stack.empty());

    // The inner entries are gone: their closes find nothing to do.
    stmt_state.loop_context = LOOP_CONTEXT_LOOP;
    stmt_loop_leave(inner);
    EXPECT_EQ(stmt_state.loop_context, LOOP_CONTEXT_LOOP);
    EXPECT_EQ(stmt_default_seen_pop(inner), 0);
}

TEST_F(StmtStateTest, FunctionLeaveSkipsALoopLeftOpen) {
    stmt_state.path_acc = 6.0F;
    stmt_paths_enter_function();
    // This save lies above the function's frame and is never restored. Leaving must drop it first,
    // or its values would be taken for the frame's.
    stmt_paths_save(stmt_mark_new());
    stmt_paths_leave_function();
    EXPECT_EQ(stmt_state.path_acc, 6.0F);
    EXPECT_TRUE(stmt_state.path_stack.empty());
}

TEST_F(StmtStateTest, FileStartResetsContextAndStacks) {
    // Leaves a context, a flag and stack entries behind, as an abandoned parse would, so that the
    // reset has something to clear.
    stmt_loop_enter(stmt_mark_new(), LOOP_CONTEXT_SWITCH);
    stmt_state.after_statement = 1;
    stmt_path_push(2.0F);
    stmt_state_begin_file();
    EXPECT_EQ(stmt_state.loop_context, LOOP_CONTEXT_NONE);
    EXPECT_EQ(stmt_state.after_statement, 0);
    EXPECT_TRUE(stmt_state.path_stack.empty());
    EXPECT_TRUE(stmt_state.loop_context_stack.empty());
}

} // namespace
