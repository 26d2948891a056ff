#include "driver/run_guard.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/descendants.h"

namespace fen {

namespace {

// What a caller may send to end or wake the run.
constexpr int PassedSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};

volatile pid_t run_process = 0;

void pass_on(int signo) {
    if (run_process > 0) kill(run_process, signo);
}

sigset_t passed_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signo : PassedSignals) sigaddset(&set, signo);
    return set;
}

// A signal the caller's shell ignores (hang-ups under nohup, interrupts of a
// background job) stays ignored in both processes.
void pass_signals_on() {
    for (int signo : PassedSignals) {
        struct sigaction previous {};
        sigaction(signo, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = pass_on;
        sigemptyset(&action.sa_mask);
        sigaction(signo, &action, nullptr);
    }
}

// Ends as the run ended: with its status, or by its signal (without a second
// core file).
[[noreturn]] void end_as(int status) {
    if (WIFSIGNALED(status)) {
        int signo = WTERMSIG(status);
        struct rlimit no_core {
            0, 0
        };
        setrlimit(RLIMIT_CORE, &no_core);
        signal(signo, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signo);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signo);
        _exit(128 + signo);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

[[noreturn]] void stand_guard(pid_t run, const sigset_t& previous_mask) {
    run_process = run;
    pass_signals_on();
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
    // Holding the caller's streams open would keep a reader of them waiting.
    close_range(0, ~0U, 0);
    int status = 0;
    while (waitpid(run, &status, 0) < 0 && errno == EINTR) {
    }
    // What the run could not end comes to this process once the run is gone.
    descendants_end();
    end_as(status);
}

} // namespace

void run_guard_start() {
    const pid_t guard = getpid();
    sigset_t passed = passed_signals();
    sigset_t previous;
    // None may come between the copy and the guard's handlers and be lost.
    sigprocmask(SIG_BLOCK, &passed, &previous);
    descendants_adopt();
    pid_t run = fork();
    if (run > 0) stand_guard(run, previous);
    if (run == 0) {
        descendants_adopt();
        // The guard killed outright is an interrupt, which ends what the run
        // started and removes its files.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != guard) raise(SIGTERM);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace fen
