// Diagnostics of the preprocessor's set-up (options, definitions file), raised
// before the first token: at the definitions file's line while it is read,
// else without a position.
#pragma once

#include <string>

namespace fen {

void pp_config_set_position(const char* path, int line);
void pp_config_clear_position();
void pp_config_report(int severity, const std::string& message);

} // namespace fen
