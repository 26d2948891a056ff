// Macro expansion: the lexer's call test and expansion, name replacement in
// directive and #if text, and the recursion guard.
#pragma once

#include <cstdint>

#include "preprocessor/pp_args.h"

namespace fen {

struct PpMacro;

inline constexpr int32_t PpMaxExpansionDepth = 1000;

// Whether the name would be expanded here.
int pp_is_macro_call(const char* name);
// Expands the name as the next input; its argument array, or NULL when not expanded.
char** pp_expand_by_name(const char* name);
// Replaces the macro names starting at c; returns the first character not
// replaced. When that starts a name, the name was read into the name buffer.
int pp_macro_replace(int c);
// Expands a macro whose name was read; NULL when it is not expanded. On
// success the caller ends the expansion with pp_expansion_finish.
char** pp_expand(PpMacro* macro);
// Appends the end code to the expansion text and pushes its position entry.
void pp_expansion_finish(PpMacro* macro);

// The expansions of the file start again from 0.
void pp_expansion_count_reset();

} // namespace fen
