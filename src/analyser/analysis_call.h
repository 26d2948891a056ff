// One analyser call: the options of one line of the file of C files, the
// per-call configuration, every source of the line, and the compile step.
#pragma once

namespace fen {

// The words of argv are read in place. Returns 0.
int analyzer_run(int argc, char** argv);
// The same without restarting the dependency record.
int analyzer_run_untracked(int argc, char** argv);
void analysis_run_sources();
// The exit status the shell would give for a wait status.
int analysis_exit_status(int wait_status);

} // namespace fen
