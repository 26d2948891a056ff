// Bodies waiting for their subsystems.
#include "analyser/analyser_pending.h"

namespace fen {

void instgen_open(const char*) {}
void instgen_close() {}
void frontend_file_state_init() {}
void frontend_file_state_free() {}

} // namespace fen
