#include "lexing/lex_directive.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "lexing/dialect.h"
#include "lexing/ignore.h"
#include "lexing/lex.h"
#include "lexing/ppdir.h"
#include "lexing/tokens.h"
#include "instrument/instgen_state.h"
#include "preprocessor/pp_assert.h"
#include "preprocessor/pp_cond_stack.h"
#include "preprocessor/pp_define.h"
#include "preprocessor/pp_include.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_line_marker.h"
#include "support/err.h"
#include "support/strbuf.h"

namespace fen {

namespace {

constexpr char InvalidDirective[] = "Undefined or invalid # directive";

// Reads to the end of the line, a backslash before the newline continuing it;
// returns the newline, or 0 at the end of input. previous: the character
// read just before, when it belongs to the line.
int skip_rest_of_line(std::string* copy, int previous = 0) {
    for (;;) {
        int c = lex_getc();
        if (c == 0) return 0;
        if (c == '\n' && previous != '\\') return c;
        if (copy) copy->push_back(static_cast<char>(c));
        previous = previous == '\\' ? 0 : c;
    }
}

int first_of_line() {
    int c;
    do {
        c = lex_getc();
    } while (c == ' ' || c == '\t');
    return c;
}

bool compiling() {
    return pp_cond_compiling() != 0;
}

void copy_to_instrumented(const std::string& name, const std::string& rest) {
    if (instrumenting) instgen_directive(("#" + name + rest).c_str());
}

// A directive that is not executed: copied to the instrumented file, then
// skipped. rest, when given, receives the line after the directive's name.
int copy_directive(const std::string& name, std::string* rest = nullptr) {
    std::string text;
    int end = skip_rest_of_line(&text);
    if (compiling()) copy_to_instrumented(name, text);
    if (rest) *rest = std::move(text);
    return end;
}

// #error is an error of the source at its line, with the directive's text;
// the analysis goes on with what follows.
int error_directive(const std::string& name) {
    int line = pp_current_line();
    std::string rest;
    int end = copy_directive(name, &rest);
    if (!compiling()) return end;
    std::string text = "#" + name;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == '\n')
            ++i;
        else
            text.push_back(rest[i]);
    }
    err_report_at_whole(SEV_ERROR, lex_state.file_name, line, text.c_str());
    return end;
}

// "#pragma asm" in the dialects that have it hides everything up to the next '#'.
int pragma(const std::string& name) {
    int id = lex_dialect_id();
    if (!compiling() || (id != DIALECT_MCC && id != DIALECT_MCC_STD)) return copy_directive(name);
    std::string rest;
    int end = skip_rest_of_line(&rest);
    copy_to_instrumented(name, rest);
    if (rest != " asm" || end == 0) return end;
    int c;
    std::string hidden;
    while ((c = lex_getc()) != '#' && c != 0) hidden.push_back(static_cast<char>(c));
    if (instrumenting) instgen_echo(hidden.c_str());
    if (c == '#') lex_ungetc(c);
    return '\n';
}

void update_not_compiling() {
    pp_in.not_compiling = compiling() ? 0 : 1;
}

int conditional(PpDirective code) {
    switch (code) {
    case PPDIR_IF: pp_do_if(1); break;
    case PPDIR_IFDEF: pp_do_if(2); break;
    case PPDIR_IFNDEF: pp_do_if(3); break;
    case PPDIR_ELIF: pp_do_elif(); break;
    case PPDIR_ELSE: pp_do_else(); break;
    default: pp_do_endif(); break;
    }
    update_not_compiling();
    pp_end_directive();
    return skip_rest_of_line(nullptr);
}

int executed_only_while_compiling(PpDirective code) {
    if (!compiling()) return skip_rest_of_line(nullptr);
    switch (code) {
    case PPDIR_DEFINE: pp_do_define(); break;
    case PPDIR_UNDEF: pp_do_undef(); break;
    case PPDIR_ASSERT: pp_do_assert(); break;
    default: pp_do_unassert(); break;
    }
    pp_end_directive();
    return skip_rest_of_line(nullptr);
}

int dispatch(const std::string& name) {
    const PpDirectiveRow* row = ppdir_lookup(name.c_str(), name.size());
    if (!row) return copy_directive(name);
    switch (row->code) {
    case PPDIR_IF:
    case PPDIR_IFDEF:
    case PPDIR_IFNDEF:
    case PPDIR_ELIF:
    case PPDIR_ELSE:
    case PPDIR_ENDIF: return conditional(row->code);
    case PPDIR_DEFINE:
    case PPDIR_UNDEF:
    case PPDIR_ASSERT:
    case PPDIR_UNASSERT: return executed_only_while_compiling(row->code);
    case PPDIR_INCLUDE:
        if (!compiling()) return skip_rest_of_line(nullptr);
        pp_do_include();
        return '\n';
    case PPDIR_LINE:
        pp_line_marker();
        lex_refresh_file_name();
        return skip_rest_of_line(nullptr);
    case PPDIR_PRAGMA: return pragma(name);
    case PPDIR_ERROR: return error_directive(name);
    case PPDIR_IDENT: return copy_directive(name);
    }
    return copy_directive(name);
}

// One token read by the directive handler itself, not echoed to the
// instrumented output; the handler needs its text only, not its value.
int directive_token(bool name_mode) {
    int previous = lex_state.previous_token;
    lex_state.echo_suspended = 1;
    lex_state.directive_name_mode = name_mode ? 1 : 0;
    yystype unused;
    int token = yylex(&unused);
    lex_state.directive_name_mode = 0;
    lex_state.echo_suspended = 0;
    lex_state.previous_token = previous;
    return token;
}

// '#' followed by something that is not a name: a line marker, or nothing.
int numbered_line(int c) {
    lex_ungetc(c);
    int token = directive_token(false);
    if (token == CONSTANT) {
        pp_unget_string(lex_state.token);
        pp_line_marker();
        lex_refresh_file_name();
    } else {
        lex_warning(InvalidDirective);
    }
    return skip_rest_of_line(nullptr);
}

// An ignore sequence that begins with '#': true when it was skipped.
bool ignored_sequence() {
    int line = pp_current_line();
    const char* file = lex_state.file_name;
    int keep_c = 0;
    int end_of_input = 0;
    int32_t echo_start = ignore_echo_mark();
    if (ignore_match("#", &keep_c, &end_of_input)) {
        ignore_echo_skipped(echo_start, true);
        return true;
    }
    if (end_of_input) ignore_warn_unterminated(file, line);
    return false;
}

} // namespace

int lex_directive() {
    if (pp_in.refresh) {
        pp_in.refresh = 0;
        lex_refresh_file_name();
    }
    int c = first_of_line();
    if (c != '#') {
        if (compiling() || c == '\n' || c == 0) return c;
        return skip_rest_of_line(nullptr, c);
    }
    // The caller's blank skipping goes on as from a newline.
    if (ignore_file_name() && ignored_sequence()) return '\n';
    c = first_of_line();
    if (!std::isalpha(c) && c != '_') {
        if (c == '\n' || c == 0) return c;
        return numbered_line(c);
    }
    lex_ungetc(c);
    int token = directive_token(true);
    if (token != IDENTIFICATEUR && token != MIDENTIFICATEUR) {
        lex_warning(InvalidDirective);
        return skip_rest_of_line(nullptr);
    }
    std::string name = lex_state.token;
    return dispatch(name);
}

} // namespace fen
