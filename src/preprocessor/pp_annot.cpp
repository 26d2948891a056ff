#include "preprocessor/pp_annot.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "preprocessor/pp_events.h"
#include "preprocessor/pp_include_record.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_stream.h"
#include "preprocessor/usecount.h"
#include "support/c_string.h"
#include "support/strbuf.h"

namespace fen {

PpAnnotState pp_annot{0, 0};

namespace {

constexpr int NeutralKey = -1;

// Use kinds of the -cb counting.
constexpr int UseWithoutArguments = 3;
constexpr int UseWithArguments = 5;

bool ends_text(int c) {
    return c == 0 || c == '\n';
}

int finish(int c) {
    pp_in.in_string = 0;
    return c;
}

// The characters that end a name, one look-up each.
using StopSet = std::array<bool, 256>;

constexpr StopSet stop_set(std::string_view stops) {
    StopSet set{};
    for (char c : stops) set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr StopSet MacroNameEnd = stop_set(" \t*");
constexpr StopSet ParameterListStart = stop_set("(");
constexpr StopSet QuotedNameEnd = stop_set("\"\\");
constexpr StopSet AngledNameEnd = stop_set(">\\");
constexpr StopSet UsedNameEnd = stop_set("(*");
constexpr StopSet ArgumentSpecial = stop_set("\"'(),");

// The characters up to a stop or special one taken at once from the buffer,
// where the raw reader would read them one by one with nothing else to do.
void take_plain_run(std::string& text, const StopSet& stops) {
    const char* const start = pp_plain_position();
    if (!start) return;
    const char* p = start;
    for (int c = static_cast<unsigned char>(*p); c > PP_MARK_PASTE && !stops[c]; c = static_cast<unsigned char>(*p))
        ++p;
    text.append(start, p);
    pp_plain_read_to(p);
}

// Characters up to one of the stop characters (not included), which is returned.
int read_until(std::string& text, const StopSet& stops) {
    take_plain_run(text, stops);
    for (;;) {
        int c = pp_read_raw();
        if (ends_text(c) || stops[c]) return c;
        text.push_back(static_cast<char>(c));
    }
}

// The count characters of a fixed part read at once, where the raw reader
// would hand each one out with nothing else to do; false when it would not.
bool skip_plain(int count) {
    const char* p = pp_plain_position();
    if (!p) return false;
    for (int i = 0; i < count; ++i)
        if (static_cast<unsigned char>(p[i]) <= PP_MARK_PASTE) return false;
    pp_plain_read_to(p + count);
    return true;
}

int skip_blanks_raw() {
    int c;
    do {
        c = pp_read_raw();
    } while (c == ' ' || c == '\t');
    return c;
}

// Everything up to '*' is skipped and "*/" consumed.
void skip_to_comment_end() {
    int c;
    do {
        c = pp_read_raw();
    } while (c != '*' && c != 0);
    if (c == '*') pp_read_raw();
}

int skip_rest_of_line() {
    int c;
    do {
        c = pp_read_raw();
    } while (!ends_text(c));
    return c;
}

// One text for the name of every annotation, so that a long name allocates
// only once.
std::string& empty_name() {
    static std::string name;
    name.clear();
    return name;
}

int read_object_macro() {
    std::string& name = empty_name();
    int c = read_until(name, MacroNameEnd);
    if (!name.empty()) pp_events.annotated_object_macro(name.c_str());
    if (!ends_text(c)) c = skip_rest_of_line();
    return finish(c);
}

int read_function_macro() {
    int c = skip_blanks_raw();
    std::string digits;
    while (c >= '0' && c <= '9') {
        digits.push_back(static_cast<char>(c));
        c = pp_read_raw();
    }
    long count = std::strtol(digits.c_str(), nullptr, 10);
    if (c == ' ' || c == '\t') c = skip_blanks_raw();
    std::string& name = empty_name();
    if (c != '(' && !ends_text(c)) {
        name.push_back(static_cast<char>(c));
        c = read_until(name, ParameterListStart);
    }
    std::vector<std::string> names;
    if (c == '(') {
        std::string current;
        while (static_cast<long>(names.size()) < count) {
            c = pp_read_raw();
            if (c == 0 || c == ')') break;
            if (c == ',') {
                names.push_back(current);
                current.clear();
            } else {
                current.push_back(static_cast<char>(c));
            }
        }
        if (!current.empty() && static_cast<long>(names.size()) < count) names.push_back(current);
    }
    if (!name.empty()) {
        std::vector<char*> texts;
        for (std::string& n : names) texts.push_back(n.data());
        pp_events.annotated_function_macro(name.c_str(), texts.data(), static_cast<int>(texts.size()));
    }
    if (c != 0) skip_to_comment_end();
    return finish(pp_read_raw());
}

int read_include_record(int opening) {
    if (opening != '"' && opening != '<') return finish(opening);
    pp_annot.last_key = opening;
    // The name is escaped as in a C string literal, in both forms.
    std::string& name = empty_name();
    int c;
    while ((c = read_until(name, opening == '"' ? QuotedNameEnd : AngledNameEnd)) == '\\') {
        name.push_back('\\');
        c = pp_read_raw();
        if (ends_text(c)) break;
        name.push_back(static_cast<char>(c));
    }
    if (ends_text(c)) return finish(c);
    name = c_string_unescape(name);
    for (int i = 0; i < 3; ++i) {
        c = pp_read_raw();
        if (c == 0) break;
    }
    if (c != '\n' && c != 0) pp_ungetc();
    pp_include_record(name.c_str());
    return finish('\n');
}

void count_use(int kind, const std::string& name) {
    if (usecount_enabled() && pp_events.use_counted_here()) {
        usecount_add(usecount_set(), kind, name.c_str(), 1);
    }
}

// After "NAME(": the arguments up to the matching ')', the outer parentheses
// and separating commas left out unless the -cb counting wants them.
void read_macro_arguments(StrBuf* text) {
    bool counted = usecount_enabled() != 0;
    if (counted) strbuf_add_char(text, '(');
    std::string argument;
    int depth = 1;
    for (;;) {
        size_t run = argument.size();
        take_plain_run(argument, ArgumentSpecial);
        if (argument.size() > run) strbuf_add(text, argument.c_str() + run);
        int c = pp_read_raw();
        if (c == 0) return;
        if (c == '"' || c == '\'') {
            int32_t start = text->end;
            strbuf_add_char(text, static_cast<char>(c));
            pp_copy_literal(c, text);
            argument.append(strbuf_text(text) + start);
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) {
            count_use(UseWithArguments, argument);
            if (counted) strbuf_add_char(text, ')');
            return;
        }
        if (c == ',' && depth == 1) {
            count_use(UseWithoutArguments, argument);
            count_use(UseWithArguments, ",");
            argument.clear();
            if (counted) strbuf_add(text, ", ");
            continue;
        }
        argument.push_back(static_cast<char>(c));
        strbuf_add_char(text, static_cast<char>(c));
    }
}

// One text for every macro use, so that reading one allocates nothing.
StrBuf* macro_use_text() {
    static StrBuf* text = strbuf_new(64);
    strbuf_rewind(text);
    return text;
}

void read_macro_use(int key) {
    std::string& name = empty_name();
    int c = read_until(name, UsedNameEnd);
    StrBuf* text = macro_use_text();
    strbuf_add(text, name.c_str());
    if (c == '(') {
        count_use(UseWithArguments, name);
        read_macro_arguments(text);
        pp_read_raw();
        pp_read_raw();
    } else {
        count_use(UseWithoutArguments, name);
        if (c == '*') pp_read_raw();
    }
    pp_events.annotated_macro_use(strbuf_text(text), c == '(' ? 1 : 0);
    pp_annot.macro_text = key == 'm' ? 1 : 0;
}

// What follows an m, s, e or f annotation.
int after_annotation() {
    int c = pp_read_raw();
    switch (c) {
    case '/': {
        int next = pp_read_raw();
        if (next == '*') return pp_read_comment_body();
        if (next == '/') {
            pp_annot.macro_text = 0;
            return pp_read_line_comment(false);
        }
        if (next != 0) pp_ungetc();
        return finish('/');
    }
    case '\\': {
        int next = skip_blanks_raw();
        if (next == '\n') {
            pp_in.refresh = 1;
            return finish(pp_read_raw());
        }
        if (next != 0) pp_ungetc();
        return finish('\\');
    }
    case '\f':
    case '\v': return finish(' ');
    default: return finish(c);
    }
}

// Anything up to the next '/', literals skipped whole.
int skip_unknown() {
    StrBuf* scratch = strbuf_new(64);
    int c;
    do {
        c = pp_read_raw();
        if (c == '"' || c == '\'') {
            pp_copy_literal(c, scratch);
            strbuf_rewind(scratch);
        }
    } while (c != '/' && c != 0);
    strbuf_free(scratch);
    return finish(c == 0 ? 0 : pp_read_raw());
}

} // namespace

int pp_annotation_read() {
    int key = pp_read_raw();
    pp_annot.last_key = key;
    if (key != 0 && !skip_plain(4)) {
        for (int i = 0; i < 4; ++i) {
            if (pp_read_raw() == 0) return finish(0);
        }
    }
    int c = pp_read_raw();
    if (c != ' ' && c != 0) pp_ungetc();
    switch (key) {
    case 'D': return read_object_macro();
    case 'F': return read_function_macro();
    case 'i': return read_include_record(pp_read_raw());
    case 'm':
    case 's': read_macro_use(key); return after_annotation();
    case 'e':
    case 'f':
        if (!skip_plain(3))
            for (int i = 0; i < 3; ++i) pp_read_raw();
        pp_annot.macro_text = key == 'e' ? 1 : 0;
        return after_annotation();
    default: return skip_unknown();
    }
}

void pp_annot_begin_comment() {
    pp_annot.last_key = NeutralKey;
}

void pp_annot_not_annotation() {
    pp_annot.last_key = 0;
}

void pp_annot_reset() {
    pp_annot = PpAnnotState{0, 0};
}

} // namespace fen
