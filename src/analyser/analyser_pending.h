// Bodies waiting for their subsystems.
#pragma once

namespace fen {

// The per-file state of the statement actions and the instrumentation: the
// four statement stacks and the MC/DC temporary files.
void frontend_file_state_init();
void frontend_file_state_free();

} // namespace fen
