// The macro table of the own preprocessor (filled only from -D options, the
// definitions file and the built-in macros) and the name buffer of the last
// identifier read.
#pragma once

#include <cstdint>
#include <string>

namespace fen {

// Replacement-text codes: a parameter reference is ParamMark then index + 1.
inline constexpr unsigned char PpParamMark = 127;
inline constexpr unsigned char PpPastedParamMark = 253;
inline constexpr unsigned char PpStringizeMark = 28;

enum PpMacroKind : int32_t {
    PP_MACRO_OBJECT = -1,
    PP_MACRO_LINE = -2,
    PP_MACRO_FILE = -3,
};
inline constexpr int32_t PpMaxParameters = 125;

struct PpMacro {
    char* text;        // replacement text (heap), NULL until set
    int32_t arg_count; // PpMacroKind, or 0..125 parameters of a function-like macro
    void* model_slot;  // identity handed to the hooks and the position stack
    char* name;        // stored in the same block, after the entry
};

// A fresh empty entry for the name, replacing an existing one.
PpMacro* pp_macro_define(const char* name);
// 1 when an entry was removed.
int pp_macro_delete(const char* name);
PpMacro* pp_macro_find(const char* name);
// Sets the replacement text (copied).
void pp_macro_set_text(PpMacro* macro, const char* text);
void pp_macro_table_free();

// A macro with that text, unless the text holds a byte of the stream's own
// codes (refused with a warning: NULL).
PpMacro* pp_macro_define_text(const char* name, const char* text, int32_t arg_count);
// Definitions-file callback: NULL text means "1".
int pp_def_macro(const char* name, const char* text, int parameter_count);

// The name buffer: the last identifier read by pp_read_name.
void pp_name_buffer_init(int32_t size);
void pp_name_buffer_free();
const char* pp_name_buffer();
void pp_name_buffer_set(const std::string& text);

// Reads an identifier starting with c into the name buffer (a leading code 29
// is skipped) and gives back the character after it, which is returned.
int pp_read_name(int c);
// Reads a name as pp_read_name and looks it up; a name after code 29 is never found.
PpMacro* pp_lookup_name(int c);

} // namespace fen
