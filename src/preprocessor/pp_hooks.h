// Extension points where a client could observe the preprocessor; they do nothing.
#pragma once

namespace fen {

void pp_hook_macro_defined(const char* name);
void pp_hook_macro_body(void* model_slot, const char* text);
void pp_hook_expansion_nested(void* outer_slot, void* inner_slot);
void pp_hook_macro_used(void* model_slot);
void pp_hook_include_begin(const char* name, int quoted);
void pp_hook_include_end(const char* name);

} // namespace fen
