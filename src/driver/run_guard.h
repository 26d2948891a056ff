// The process a caller starts stands guard over a copy of itself that does
// the run: it passes the caller's signals on, ends with the run's status, and
// ends whatever the run left. Killed outright, it leaves the run to end all it
// started itself.
#pragma once

namespace fen {

// Returns in the process that does the run (in the only one when no copy can
// be made); the guard never returns.
void run_guard_start();

} // namespace fen
