// Bodies waiting for their subsystems.
#pragma once

namespace fen {

// Control numbering, metrics, entity store and instrumentation.
void ctl_listing_init();
void ctl_reset_number();
void metrics_reset_comments();
void entstore_init_hook();
void instfunc_reset_all();
void instgen_open(const char* path);
void instgen_close();
// The per-file state of the statement actions and the function metrics: the
// function tables, the four statement stacks, the metric words and the MC/DC
// temporary files.
void frontend_file_state_init();
void frontend_file_state_free();

// Model cache reader.
int cache_version_ok(const char* path);

} // namespace fen
