// Nothing a run starts outlives it: the preprocessor runs still under way,
// whatever they started, and the private temporary directory go at exit (a
// fatal error and an unrecovered crash included) and when the run is
// interrupted; a run killed outright leaves the children's keeper and the
// run's guard to end them.
#pragma once

namespace fen {

// Once per run, before the first line is analysed.
void run_cleanup_install();

} // namespace fen
