// The expansion source of a macro: its replacement text with the arguments of
// the call substituted, pushed as the current input.
#pragma once

#include <cstdint>

namespace fen {

struct PpMacro;
struct PpSource;

inline constexpr int32_t PpExpansionBufferSize = 8192;

// An empty expansion source, named after the macro ("" for a pushed string).
PpSource* pp_expansion_source_new(const char* name);
void pp_substitute(PpMacro* macro);

} // namespace fen
