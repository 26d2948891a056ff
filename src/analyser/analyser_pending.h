// Bodies waiting for their subsystems.
#pragma once

namespace fen {

// The per-file state of the statement actions: the four statement stacks.
void frontend_file_state_init();
void frontend_file_state_free();

} // namespace fen
