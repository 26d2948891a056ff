// Whatever the run's children start, in any session, ends with the run: the
// run adopts the processes its children leave orphaned, and ends them all.
#pragma once

namespace fen {

// Orphans of this process's descendants become its children, instead of the
// machine's first process's.
void descendants_adopt();
// Ends every child of this process, and those their end leaves to it, until
// none is left; each is waited for (signal-safe: interrupt handlers and the
// exit call it).
void descendants_end();

} // namespace fen
