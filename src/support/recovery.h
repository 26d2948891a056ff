// Crash recovery: the crash-signal handlers and the recovery points that turn
// a crash inside a protected call into a return with the signal number.
#pragma once

#include <csetjmp>

namespace fen {

using RecoveryFn = void (*)(void* data);

// Installs the recovery handler for SIGSEGV, SIGBUS and SIGILL, in front of
// whatever handled them before (the error reporter's crash handler).
void sig_install_recovery();
// Installs the recovery handler for one signal; slot 0..2 keeps what it replaced.
void sig_install_one(int slot, int signo);
void sig_recover_handler(int signo);

// Runs fn(data) under a recovery point: 0 when it returned, else the number of
// the crash signal it raised. Code under it must not rely on destructors: a
// crash skips them (it may leak, never corrupt); heap storage registered with
// crash_release_hold meanwhile is released. Nesting is last-in first-out.
int recovery_run(RecoveryFn fn, void* data);

// Around a nested Tcl evaluation: a jump must never cross the interpreter's
// frames, so the enclosing recovery point is taken away and given back after.
sigjmp_buf* recovery_suspend();
void recovery_resume(sigjmp_buf* saved);

// Whether a recovery point is armed (tests and assertions).
bool recovery_armed();

} // namespace fen
