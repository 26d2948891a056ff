#include "preprocessor/pp_line_marker.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/file_registry.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_stream.h"
#include "preprocessor/pp_work.h"
#include "support/c_string.h"

namespace fen {

namespace {

// The characters a plain run must weigh; any other is passed at one look-up.
constexpr std::array<bool, 256> needs_a_look = [] {
    std::array<bool, 256> set{};
    for (int c = 0; c <= PP_MARK_PASTE; ++c) set[c] = true;
    set['?'] = set['/'] = set['"'] = set['\\'] = true;
    return set;
}();

// The characters that the cooked reader hands out as they stand, taken at
// once: none that may open a comment or a trigraph, within the work buffer.
void take_plain_run(std::string& text) {
    const char* const start = pp_plain_position();
    if (!start) return;
    const char* p = start;
    bool quoted = pp_in.in_string != 0;
    for (;; ++p) {
        const int c = static_cast<unsigned char>(*p);
        if (!needs_a_look[c]) continue;
        // An escape in a quoted name is the slow path's to read.
        if (c <= PP_MARK_PASTE || c == '?' || c == '\\' || (c == '/' && !quoted)) break;
        if (c == '"') quoted = !quoted;
    }
    if (text.size() + static_cast<size_t>(p - start) + 1 >= PpWorkBufferSize) return;
    text.append(start, p);
    pp_in.in_string = quoted ? 1 : 0;
    pp_plain_read_to(p);
}

// One text for every marker, so that reading one allocates nothing.
const std::string& read_marker_line() {
    static std::string text;
    text.clear();
    int c = pp_skip_blanks();
    while (c != '\n' && c != 0) {
        pp_save_work(&text, c);
        if (c == '"') pp_in.in_string = !pp_in.in_string;
        // An escaped quote does not end the name.
        if (c == '\\' && pp_in.in_string) {
            c = pp_getc();
            if (c == '\n' || c == 0) break;
            pp_save_work(&text, c);
        }
        take_plain_run(text);
        c = pp_getc();
    }
    pp_in.in_string = 0;
    if (c == '\n') pp_unget_char(c);
    return text;
}

// A quoted name is a C string literal (flags may follow it); without quotes
// the name is the rest of the line. One text for every marker, as above.
const std::string& file_name_of(std::string_view rest) {
    static std::string name;
    size_t end = rest.starts_with('"') ? c_string_body_end(rest.substr(1)) : std::string_view::npos;
    if (end != std::string_view::npos) {
        c_string_unescape_into(rest.substr(1, end), name);
    } else {
        size_t last = rest.find_last_not_of(" \t\r");
        name.assign(rest.substr(0, last == std::string_view::npos ? 0 : last + 1));
    }
    return name;
}

// What strtol reads, taken by hand for the usual few digits that no sign,
// blank or overflow can concern.
int32_t line_number(const std::string& text, size_t digits) {
    if (digits == 0 || digits > 9) return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    int32_t value = 0;
    for (size_t i = 0; i < digits; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

void pp_line_marker() {
    const std::string& text = read_marker_line();
    size_t rest = 0;
    while (rest < text.size() && text[rest] >= '0' && text[rest] <= '9') ++rest;
    pp_in.line = line_number(text, rest) - 1;
    while (rest < text.size() && (text[rest] == ' ' || text[rest] == '\t')) ++rest;
    if (rest == text.size()) return;
    const std::string& name = file_name_of(std::string_view(text).substr(rest));
    PpSource* source = pp_in.current;
    if (!source) return;
    // Most markers repeat the name they follow; its File is known then.
    bool same_file = source->file && source->reported_name && name == source->reported_name;
    if (!same_file) {
        std::free(source->reported_name);
        source->reported_name = pp_strdup(name);
    }
    if (pp_annot.last_key == '"' || pp_annot.last_key == '<') {
        pp_events.include_begin(source->reported_name, pp_annot.last_key == '"' ? 1 : 0);
    }
    if (!same_file) source->file = file_of_path(source->reported_name);
}

} // namespace fen
