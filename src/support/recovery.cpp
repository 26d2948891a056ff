#include "support/recovery.h"

#include "support/crash_release.h"

#include <csignal>
#include <cstddef>
#include <unistd.h>

namespace fen {

namespace {

constexpr int RecoveredSignals[] = {SIGSEGV, SIGBUS, SIGILL};
constexpr int SlotCount = sizeof RecoveredSignals / sizeof RecoveredSignals[0];

// The chained error reporter formats its messages on this stack too, and a
// stack overflow leaves no room on the normal one.
constexpr std::size_t AltStackSize = 256 * 1024;
alignas(16) char alt_stack[AltStackSize];

// The innermost armed recovery point; the only link between the handler and
// the code that recovers.
sigjmp_buf* volatile RecoveryPoint = nullptr;
struct sigaction PreviousHandlers[SlotCount];

int slot_of(int signo) {
    for (int slot = 0; slot < SlotCount; ++slot)
        if (RecoveredSignals[slot] == signo) return slot;
    return -1;
}

// No recovery point: hand the crash to whoever handled it before. The default
// action is restored first so that a crash inside that handler, or a handler
// that returns, ends the process instead of looping on the fault.
void chain_previous(int signo) {
    int slot = slot_of(signo);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signo, &fallback, nullptr);
    if (slot >= 0 && !(PreviousHandlers[slot].sa_flags & SA_SIGINFO)) {
        void (*previous)(int) = PreviousHandlers[slot].sa_handler;
        if (previous != SIG_DFL && previous != SIG_IGN) previous(signo);
    }
    raise(signo);
}

} // namespace

void sig_install_recovery() {
    stack_t stack{};
    stack.ss_sp = alt_stack;
    stack.ss_size = sizeof alt_stack;
    sigaltstack(&stack, nullptr);
    for (int slot = 0; slot < SlotCount; ++slot) sig_install_one(slot, RecoveredSignals[slot]);
}

void sig_install_one(int slot, int signo) {
    struct sigaction action {};
    action.sa_handler = sig_recover_handler;
    sigemptyset(&action.sa_mask);
    // No deferral: the jump leaves the handler for good, and the signal must
    // not stay blocked for the next crash.
    action.sa_flags = SA_NODEFER | SA_ONSTACK;
    struct sigaction replaced {};
    sigaction(signo, &action, &replaced);
    if (replaced.sa_handler != sig_recover_handler) PreviousHandlers[slot] = replaced;
}

void sig_recover_handler(int signo) {
    // Other threads' stacks hold frames no recovery point knows about.
    if (RecoveryPoint && gettid() == getpid()) siglongjmp(*RecoveryPoint, signo);
    chain_previous(signo);
}

int recovery_run(RecoveryFn fn, void* data) {
    sigjmp_buf here;
    sigjmp_buf* saved = RecoveryPoint;
    CrashRelease* held_before = crash_release_mark();
    int signo = sigsetjmp(here, 0);
    if (signo == 0) {
        RecoveryPoint = &here;
        fn(data);
        RecoveryPoint = saved;
        return 0;
    }
    RecoveryPoint = saved;
    crash_release_since(held_before);
    return signo;
}

sigjmp_buf* recovery_suspend() {
    sigjmp_buf* saved = RecoveryPoint;
    RecoveryPoint = nullptr;
    return saved;
}

void recovery_resume(sigjmp_buf* saved) {
    RecoveryPoint = saved;
}

bool recovery_armed() {
    return RecoveryPoint != nullptr;
}

} // namespace fen
