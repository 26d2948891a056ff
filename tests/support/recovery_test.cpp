/*
 * Crashes on purpose inside and outside recovery_run, which calls a function with one argument and
 * returns 0 when it finishes or the signal number when it crashes. Recovery points nest, and can
 * be suspended and resumed. Where no point may be used the process must end, so those cases run as
 * death tests in a child process. The handlers are installed once for the suite, while the error
 * state is reset before each test because it decides the exit code: 4 normally, 2 after an earlier
 * error.
 */
#include "common/crash_helpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace fen {
namespace {

void crash_segv(void*) {
    test::crash_segv();
}
void crash_bus(void*) {
    std::raise(SIGBUS);
}
void crash_ill(void*) {
    __builtin_trap();
}
// The signal arrives with the normal stack used up, so the handler can only run on an alternate
// one.
void crash_overflow(void*) {
    test::crash_overflow();
}
void count_call(void* calls) {
    ++*static_cast<int*>(calls);
}

class RecoveryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::install_crash_handlers(); }
    static void TearDownTestSuite() { test::restore_default_crash_handlers(); }
    void SetUp() override { err_reset_for_tests(); }
};

struct CrashCase {
    const char* name;
    RecoveryFn crash;
    int signo;
};

// A stack overflow arrives as SIGSEGV too, so the names and not the numbers tell the cases apart
// in a failure trace.
constexpr CrashCase crash_cases[] = {
    {"segv", crash_segv, SIGSEGV},
    {"bus", crash_bus, SIGBUS},
    {"ill", crash_ill, SIGILL},
    {"stack overflow", crash_overflow, SIGSEGV},
};

TEST_F(RecoveryTest, EveryCrashSignalReturnsItsNumberAndDisarms) {
    for (const CrashCase& c : crash_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recovery_run(c.crash, nullptr), c.signo);
        EXPECT_FALSE(recovery_armed());
    }
}

TEST_F(RecoveryTest, LaterCrashesRecoverLikeTheFirst) {
    // A signal left blocked by the jump out of its handler would pass the first round and kill the
    // process in the next one.
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(recovery_run(crash_segv, nullptr), SIGSEGV);
        EXPECT_EQ(recovery_run(crash_overflow, nullptr), SIGSEGV);
    }
    // After twenty recovered crashes a function that ends normally must still run once and give 0.
    int calls = 0;
    EXPECT_EQ(recovery_run(count_call, &calls), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(recovery_armed());
}

// An inner crash returns to the inner point and leaves the outer one armed;
// a crash after it returns to the outer one.
void crash_after_inner_crash(void* inner_result) {
    *static_cast<int*>(inner_result) = recovery_run(crash_ill, nullptr);
    // If the inner crash had disarmed the outer point, this returns normally and the test fails on
    // a result of 0, where a crash would end the whole test program.
    if (recovery_armed()) crash_segv(nullptr);
}

TEST_F(RecoveryTest, NestedPointsUnwindLastInFirstOut) {
    int inner = 0;
    EXPECT_EQ(recovery_run(crash_after_inner_crash, &inner), SIGSEGV);
    EXPECT_EQ(inner, SIGILL);
    EXPECT_FALSE(recovery_armed());
}

void suspend_and_resume(void* seen_while_suspended) {
    // The pointer returned here is the only way back to the point, so it must be kept and given to
    // recovery_resume before the next crash.
    sigjmp_buf* saved = recovery_suspend();
    *static_cast<bool*>(seen_while_suspended) = recovery_armed();
    recovery_resume(saved);
    crash_segv(nullptr);
}

TEST_F(RecoveryTest, SuspendedPointComesBackForTheNextCrash) {
    // It starts as true so that the check fails if the function never gets as far as storing its
    // answer.
    bool armed_while_suspended = true;
    EXPECT_EQ(recovery_run(suspend_and_resume, &armed_while_suspended), SIGSEGV);
    EXPECT_FALSE(armed_while_suspended);
}

// Without a point to jump to, the error reporter's handler ends the run; a
// second installation must not make the handler chain to itself.
TEST_F(RecoveryTest, CrashOutsideEveryPointIsAnInternalError) {
    EXPECT_EXIT(
        {
            sig_install_recovery();
            crash_segv(nullptr);
        },
        ::testing::ExitedWithCode(4), "Internal error : Investigation required");
}

TEST_F(RecoveryTest, CrashOutsideEveryPointAfterErrorsIsFatal) {
    // The crash inside recovery_run is survived and must not clear the earlier error; the SIGBUS
    // after it has no point left and so ends with 2 instead of 4.
    EXPECT_EXIT(
        {
            error("earlier");
            recovery_run(crash_segv, nullptr);
            crash_bus(nullptr);
        },
        ::testing::ExitedWithCode(2), "cannot recover from earlier errors, goodbye.");
}

void crash_while_suspended(void*) {
    recovery_suspend();
    crash_segv(nullptr);
}

TEST_F(RecoveryTest, CrashWhileSuspendedNeverJumps) {
    EXPECT_EXIT(recovery_run(crash_while_suspended, nullptr), ::testing::ExitedWithCode(4), "Internal error");
}

TEST_F(RecoveryTest, CrashOnAnotherThreadNeverJumps) {
    // The worker sets up its own point and crashes on the same thread, and still the run ends
    // instead of returning there.
    EXPECT_EXIT(
        {
            std::thread worker([] { recovery_run(crash_segv, nullptr); });
            worker.join();
        },
        ::testing::ExitedWithCode(4), "Internal error");
}

} // namespace
} // namespace fen
