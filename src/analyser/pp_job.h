// The own preprocessor set up for a source of the job: its options taken
// from the job, and the events the front end and the analyser serve.
#pragma once

#include "preprocessor/pp_source.h"
#include "preprocessor/pp_source_options.h"

namespace fen {

PpOptions pp_job_options();
// The front end's events, the dependency record and the preprocessing run ahead.
void pp_job_install_events();
// pp_open_source with the options of the job as they are now.
PpOpened pp_job_open_source(const char* name, int full);

} // namespace fen
