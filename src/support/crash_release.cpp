/*
 * Keeps a stack of held entries linked through the entries themselves, so each must outlive its
 * hold; a mark bounds how far a release unwinds.
 */
#include "support/crash_release.h"

namespace fen {

namespace {

CrashRelease* newest = nullptr;

} // namespace

void crash_release_hold(CrashRelease* held) {
    held->below = newest;
    newest = held; // one store: a crash in between leaves the register whole
}

void crash_release_drop(CrashRelease* held) {
    for (CrashRelease** link = &newest; *link; link = &(*link)->below)
        if (*link == held) {
            *link = held->below;
            return;
        }
}

CrashRelease* crash_release_mark() {
    return newest;
}

void crash_release_since(CrashRelease* mark) {
    while (newest && newest != mark) {
        CrashRelease* held = newest;
        // Unlinked before its callback runs, so a crash inside that callback cannot release it
        // twice.
        newest = held->below;
        held->release(held);
    }
}

} // namespace fen
