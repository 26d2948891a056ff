// Real crashes for the recovery tests, and the handlers that catch them.
#pragma once

#include "support/err.h"
#include "support/recovery.h"

#include <csignal>
#include <cstdint>
#include <initializer_list>

namespace fen::test {

// Unmapped, yet not null: sanitizers let the access through to the fault.
inline volatile int* volatile bad_address = reinterpret_cast<volatile int*>(std::uintptr_t{16});

inline void crash_segv() {
    *bad_address = 1;
}

inline int recurse(long depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == 0) return frame[0];
    return recurse(depth + 1) + frame[0];
}

inline void crash_overflow() {
    recurse(1);
}

// The handlers the program installs: the error reporter's behind recovery's.
inline void install_crash_handlers() {
    err_install_signal_handlers();
    sig_install_recovery();
}

inline void restore_default_crash_handlers() {
    for (int signo : {SIGSEGV, SIGBUS, SIGILL}) std::signal(signo, SIG_DFL);
}

} // namespace fen::test
