// What a crash recovered by a jump would otherwise leak: storage on the heap
// that code under a recovery point holds (destructors never run on a jump)
// is registered here while held, and the recovery point that catches a crash
// releases everything registered since it was armed.
#pragma once

namespace fen {

struct CrashRelease {
    void (*release)(CrashRelease* held); // frees the storage the node sits in
    CrashRelease* below;                 // registered earlier
};

// The node must live in the storage it releases, never on the stack: the
// frames a jump leaves are gone before the release runs.
void crash_release_hold(CrashRelease* held);
// Takes the node off the register again (held last, as a rule).
void crash_release_drop(CrashRelease* held);
// The newest registration: what a recovery point keeps when it is armed.
CrashRelease* crash_release_mark();
// Releases every registration newer than the mark, newest first.
void crash_release_since(CrashRelease* mark);

} // namespace fen
