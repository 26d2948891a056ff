/*
 * Empty bodies: each hook ignores its arguments and returns at once, so calling one changes
 * nothing.
 */
#include "preprocessor/pp_hooks.h"

namespace fen {

void pp_hook_macro_defined(const char*) {}
void pp_hook_macro_body(void*, const char*) {}
void pp_hook_expansion_nested(void*, void*) {}
void pp_hook_macro_used(void*) {}
void pp_hook_include_begin(const char*, int) {}
void pp_hook_include_end(const char*) {}

} // namespace fen
