#include "preprocessor/pp_macro.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_config_diag.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_stream.h"
#include "support/err.h"

namespace fen {

namespace {

// Keyed by the name each entry stores: a definitions file may hold hundreds
// of thousands of macros, each defined and looked up at one step.
struct MacroTable {
    std::unordered_map<std::string_view, PpMacro*> by_name;
    // Entries per first byte of the name: every identifier read is looked up
    // and the table is mostly empty, so most lookups end here.
    int32_t first_bytes[256];
};

// Never destroyed: what a run that ends at a fatal error still holds stays
// reachable, as in the other tables.
MacroTable& table = *new MacroTable{};
std::string name_buffer;
bool name_not_expandable = false; // the name followed a code 29

void macro_free(PpMacro* macro) {
    std::free(macro->text);
    std::free(macro);
}

// Bytes that the character stream would take as its own codes.
bool holds_stream_code(const char* text) {
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == PpStringizeMark || c == PpParamMark || c == PpPastedParamMark) return true;
    }
    return false;
}

} // namespace

PpMacro* pp_macro_define(const char* name) {
    pp_macro_delete(name);
    size_t length = std::strlen(name);
    auto* macro = static_cast<PpMacro*>(pp_xmalloc(sizeof(PpMacro) + length + 1));
    char* stored = reinterpret_cast<char*>(macro + 1);
    std::memcpy(stored, name, length + 1);
    *macro = PpMacro{nullptr, 0, nullptr, stored};
    table.by_name.emplace(std::string_view(stored, length), macro);
    ++table.first_bytes[static_cast<unsigned char>(stored[0])];
    return macro;
}

int pp_macro_delete(const char* name) {
    PpMacro* gone = pp_macro_find(name);
    if (!gone) return 0;
    table.by_name.erase(gone->name);
    --table.first_bytes[static_cast<unsigned char>(gone->name[0])];
    macro_free(gone);
    return 1;
}

PpMacro* pp_macro_find(const char* name) {
    if (table.first_bytes[static_cast<unsigned char>(name[0])] == 0) return nullptr;
    auto found = table.by_name.find(name);
    return found == table.by_name.end() ? nullptr : found->second;
}

void pp_macro_set_text(PpMacro* macro, const char* text) {
    std::free(macro->text);
    macro->text = pp_strdup(text);
}

void pp_macro_table_free() {
    for (auto& [name, macro] : table.by_name) macro_free(macro);
    table = MacroTable{};
}

PpMacro* pp_macro_define_text(const char* name, const char* text, int32_t arg_count) {
    if (holds_stream_code(text)) {
        pp_config_report(SEV_WARNING, std::string("macro \"") + name + "\" ignored: its body holds a reserved byte");
        return nullptr;
    }
    PpMacro* macro = pp_macro_define(name);
    macro->arg_count = arg_count;
    macro->model_slot = macro;
    pp_macro_set_text(macro, text);
    return macro;
}

int pp_def_macro(const char* name, const char* text, int parameter_count) {
    pp_macro_define_text(name, text ? text : "1", parameter_count);
    return 1;
}

void pp_name_buffer_init(int32_t size) {
    name_buffer.clear();
    name_buffer.reserve(static_cast<size_t>(size));
}

void pp_name_buffer_free() {
    std::string().swap(name_buffer);
}

const char* pp_name_buffer() {
    return name_buffer.c_str();
}

void pp_name_buffer_set(const std::string& text) {
    name_buffer = text;
}

int pp_read_name(int c) {
    name_buffer.clear();
    name_not_expandable = c == PP_MARK_NO_EXPAND;
    if (name_not_expandable) c = pp_getc();
    while (c != 0 && pp_is_ident_char(c) && c != PP_MARK_NO_EXPAND) {
        name_buffer.push_back(static_cast<char>(c));
        c = pp_getc();
    }
    if (c != 0) pp_ungetc();
    return c;
}

PpMacro* pp_lookup_name(int c) {
    pp_read_name(c);
    if (name_not_expandable) return nullptr;
    PpMacro* macro = pp_macro_find(name_buffer.c_str());
    if (macro) pp_events.macro_used(macro->model_slot);
    return macro;
}

} // namespace fen
