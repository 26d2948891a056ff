// Bodies waiting for their subsystems.
#include "analyser/analyser_pending.h"

namespace fen {

void frontend_file_state_init() {}
void frontend_file_state_free() {}

} // namespace fen
