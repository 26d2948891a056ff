// An include record of the full preprocessor's output: the inclusion enters the
// model and the dependency inputs.
#pragma once

namespace fen {

void pp_include_record(const char* name);

} // namespace fen
