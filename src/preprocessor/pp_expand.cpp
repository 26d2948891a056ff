#include "preprocessor/pp_expand.h"

#include <cstring>
#include <string>

#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_expansion_stack.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_stream.h"
#include "preprocessor/pp_substitute.h"
#include "support/c_string.h"

namespace fen {

namespace {

// Where the nearest file source stood when the last expansion began: while it
// has not moved on, expansions follow one another without file text between
// them and count towards the recursion depth.
struct FileAnchor {
    PpSource* file;
    const char* position;
    int32_t line;
};

struct ExpandState {
    int32_t count; // expansions started in the file
    FileAnchor anchor;
};

ExpandState expand_state{0, {nullptr, nullptr, 0}};

PpSource* nearest_file_source() {
    PpSource* source = pp_in.current;
    while (source && !source->stream) source = source->enclosing;
    return source;
}

FileAnchor file_position() {
    PpSource* file = nearest_file_source();
    if (!file) return {nullptr, nullptr, 0};
    return {file, file->read_pos, file == pp_in.current ? pp_in.line : file->saved_line};
}

// Text read from a file source since the last expansion began ends the recursion.
void note_file_progress() {
    FileAnchor now = file_position();
    const FileAnchor& then = expand_state.anchor;
    if (now.file != then.file || now.position != then.position || now.line != then.line) pp_in.expansion_depth = 0;
}

// Standard mode: a name is not expanded again inside its own expansion.
bool being_expanded(const char* name) {
    if (!pp_standard_mode() || pp_in.arg_depth != 0) return false;
    for (PpSource* source = pp_in.current; source && !source->stream; source = source->enclosing) {
        if (source->name[0] && std::strcmp(source->name, name) == 0) return true;
    }
    return false;
}

// Blanks, newlines and expansion ends before a '('; true when the '(' was
// found (consumed only when asked). Otherwise everything is given back.
bool paren_follows(bool consume_paren) {
    std::string passed;
    int c;
    for (;;) {
        c = pp_getc();
        if (c == PP_MARK_EXPANSION_END) {
            pp_pop_expansion();
        } else if (c == '\n' || pp_char_class(c) == PPC_BLANK) {
            passed.push_back(static_cast<char>(c));
        } else {
            break;
        }
    }
    if (c == '(') {
        if (passed.find('\n') != std::string::npos) pp_in.refresh = 1;
        if (!consume_paren) pp_ungetc();
        return true;
    }
    if (c != 0) pp_ungetc();
    for (size_t i = passed.size(); i > 0; --i) pp_unget_char(passed[i - 1]);
    return false;
}

void push_text_expansion(const std::string& text) {
    PpSource* source = pp_expansion_source_new("");
    if (text.size() + 1 >= static_cast<size_t>(PpExpansionBufferSize)) {
        pp_fatal("too many expansion");
        return;
    }
    std::memcpy(pp_source_text(source), text.c_str(), text.size() + 1);
}

std::string quoted_file_name() {
    PpSource* file = nearest_file_source();
    const char* name = !file ? "" : file->reported_name ? file->reported_name : file->name;
    return "\"" + c_string_escape(name) + "\"";
}

// Every active expansion is dropped and the input goes on in the file.
char** recover_from_recursion(PpMacro* macro) {
    pp_error("recursive macro definition of \"%s\"", macro->name);
    bool dropped = false;
    while (pp_in.current && !pp_in.current->stream) {
        dropped = true;
        if (pp_read_raw() == 0) break;
    }
    if (dropped && pp_in.current) pp_ungetc();
    pp_in.expansion_depth = 0;
    pp_expansion_stack_clear();
    pp_args_begin();
    push_text_expansion("");
    return pp_args();
}

char** expand_function_like(PpMacro* macro) {
    if (!paren_follows(true)) {
        if (pp_standard_mode()) return nullptr;
        pp_warning("macro \"%s\" needs arguments", macro->name);
        push_text_expansion("");
        return pp_args();
    }
    if (!pp_collect_args()) return nullptr;
    if (pp_arg_count() != macro->arg_count) pp_warning("wrong number of macro arguments for \"%s\"", macro->name);
    pp_substitute(macro);
    return pp_args();
}

} // namespace

char** pp_expand(PpMacro* macro) {
    ++expand_state.count;
    if (++pp_in.expansion_depth >= PpMaxExpansionDepth) return recover_from_recursion(macro);
    pp_args_begin();
    char** result = pp_args();
    switch (macro->arg_count) {
    case PP_MACRO_FILE:
        pp_args_mark_special();
        push_text_expansion(quoted_file_name());
        break;
    case PP_MACRO_LINE:
        pp_args_mark_special();
        push_text_expansion(std::to_string(pp_current_line()));
        break;
    case PP_MACRO_OBJECT: pp_substitute(macro); break;
    default:
        if (macro->arg_count < 0) {
            pp_fatal("illegal __ macro \"%s\"", macro->name);
            return nullptr;
        }
        result = expand_function_like(macro);
        break;
    }
    if (!result) {
        --pp_in.expansion_depth;
        return nullptr;
    }
    expand_state.anchor = file_position();
    return result;
}

void pp_expansion_finish(PpMacro* macro) {
    char* text = pp_in.current->read_pos;
    size_t length = std::strlen(text);
    // In standard mode a blank ends the text, so that a name at its end is
    // still read inside the expansion that produced it.
    size_t extra = pp_standard_mode() ? 1 : 0;
    if (length + extra > static_cast<size_t>(PpExpansionBufferSize) - 3) {
        pp_fatal("too many expansion");
        return;
    }
    if (extra) text[length++] = ' ';
    text[length++] = static_cast<char>(PP_MARK_EXPANSION_END);
    text[length] = '\0';
    if (const PpExpansionEntry* outer = pp_expansion_below_top(pp_in.arg_end_count)) {
        pp_events.expansion_nested(outer->model_slot, macro->model_slot);
    }
    pp_in.arg_end_count = 0;
    pp_push_expansion(macro->model_slot, expand_state.count);
}

int pp_is_macro_call(const char* name) {
    note_file_progress();
    if (being_expanded(name) || name[0] == PP_MARK_NO_EXPAND) return 0;
    PpMacro* macro = pp_macro_find(name);
    if (!macro) return 0;
    if (!pp_standard_mode() || macro->arg_count < 0) return 1;
    return paren_follows(false) ? 1 : 0;
}

char** pp_expand_by_name(const char* name) {
    note_file_progress();
    // Called for every identifier: the cheap table check goes first.
    if (name[0] == PP_MARK_NO_EXPAND) return nullptr;
    PpMacro* macro = pp_macro_find(name);
    if (!macro || being_expanded(name)) return nullptr;
    char** args = pp_expand(macro);
    if (!args) return nullptr;
    pp_expansion_finish(macro);
    pp_events.macro_used(macro->model_slot);
    if (macro->arg_count >= 0) pp_args_end(macro->arg_count);
    return args;
}

int pp_macro_replace(int c) {
    note_file_progress();
    while (pp_char_class(c) == PPC_IDENT) {
        PpMacro* macro = pp_lookup_name(c);
        if (!macro || being_expanded(macro->name) || !pp_expand(macro)) return c;
        pp_expansion_finish(macro);
        c = pp_skip_blanks_marks();
    }
    return c;
}

void pp_expansion_count_reset() {
    expand_state.count = 0;
    expand_state.anchor = {nullptr, nullptr, 0};
}

} // namespace fen
