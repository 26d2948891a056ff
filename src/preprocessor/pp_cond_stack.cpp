/*
 * Tracks which source text is compiled. Entry 0 says whether text is compiled now; each entry from
 * 1 to top remembers, for one open level, whether the surrounding text was compiled, whether a
 * branch was taken and whether #else was seen. pp_do_if opens a level, #elif and #else switch its
 * branch, and pp_do_endif restores the surrounding state and closes it.
 */
#include "preprocessor/pp_cond_stack.h"

#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_if_eval.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_stream.h"

namespace fen {

namespace {

enum CondBits : uint8_t {
    COND_ENCLOSING_COMPILED = 1,
    COND_ELSE_SEEN = 2,
    COND_TAKEN = 4,
};

struct PpCondStack {
    uint8_t entries[PpCondStackSize];
    int top; // entry 0 when no conditional is open
};

PpCondStack cond{{1}, 0};

// Indexed by PpIfKind, which starts at 1.
constexpr const char* IfNames[] = {"", "if", "ifdef", "ifndef", "elif"};

uint8_t& compiling_state() {
    return cond.entries[0];
}

bool directive_misplaced(const char* name) {
    if (cond.top == 0) {
        pp_error("#%s must be in an #if", name);
        return true;
    }
    if (cond.entries[cond.top] & COND_ELSE_SEEN) {
        pp_error("#%s may not follow #else", name);
        return true;
    }
    return false;
}

// #ifdef and #ifndef look an identifier up in the macro table; with anything else as argument they
// are evaluated like #if. The negation for #ifndef is left to pp_do_if.
bool condition_value(int kind) {
    int c = pp_skip_blanks();
    if (kind != PP_IF && pp_char_class(c) == PPC_IDENT) {
        pp_read_name(c);
        return pp_macro_find(pp_name_buffer()) != nullptr;
    }
    pp_ungetc();
    return pp_if_eval() != 0;
}

} // namespace

int pp_cond_compiling() {
    return compiling_state();
}

int pp_cond_depth() {
    return cond.top;
}

void pp_cond_reset() {
    cond.top = 0;
    compiling_state() = 1;
}

int pp_do_if(int kind) {
    // A retest for #elif reuses the level already open instead of pushing one.
    if (kind != PP_ELIF_RETEST) {
        // Entry 0 is not a level, so 31 conditionals can be open at once.
        if (cond.top + 1 >= PpCondStackSize) {
            pp_fatal("too many nested #%s statements", IfNames[kind]);
            return PP_IF_SKIPPED;
        }
        ++cond.top;
        if (!compiling_state()) {
            // Without the enclosing bit no later #elif or #else can activate this level, yet its
            // #endif still finds an entry to close.
            cond.entries[cond.top] = 0;
            pp_skip_line();
            return PP_IF_SKIPPED;
        }
        cond.entries[cond.top] = COND_ENCLOSING_COMPILED;
    }
    int c = pp_skip_blanks();
    if (c == '\n' || c == 0) {
        if (c != 0) pp_unget_char(c);
        pp_error("#if, #ifdef, or #ifndef without an argument");
        pp_skip_line();
        return PP_IF_NO_ARGUMENT;
    }
    pp_ungetc();
    bool value = condition_value(kind == PP_ELIF_RETEST ? PP_IF : kind);
    if (kind == PP_IFNDEF) value = !value;
    if (value) {
        compiling_state() = 1;
        cond.entries[cond.top] |= COND_TAKEN;
    } else {
        compiling_state() = 0;
    }
    return PP_IF_TESTED;
}

void pp_do_elif() {
    if (!directive_misplaced("elif")) {
        uint8_t level = cond.entries[cond.top];
        // The condition is evaluated only while no earlier branch was taken; after a taken one,
        // the text is switched off and the condition is skipped unread.
        if ((level & COND_ENCLOSING_COMPILED) && !(level & COND_TAKEN)) {
            pp_do_if(PP_ELIF_RETEST);
            return;
        }
        compiling_state() = 0;
    }
    pp_skip_line();
}

void pp_do_else() {
    if (!directive_misplaced("else")) {
        uint8_t& level = cond.entries[cond.top];
        level |= COND_ELSE_SEEN;
        // After "#if 0" the state is 0 and nothing was taken, so #else compiles. After "#if 1" and
        // "#elif 1" the state is also 0, but the taken bit keeps #else off.
        if (level & COND_ENCLOSING_COMPILED) compiling_state() = (!compiling_state() && !(level & COND_TAKEN)) ? 1 : 0;
    }
    pp_skip_line();
}

void pp_do_endif() {
    if (cond.top == 0) {
        pp_error("#%s must be in an #if", "endif");
    } else {
        // The enclosing bit has the value 1, so it can be stored directly as the compiling state.
        uint8_t enclosing = cond.entries[cond.top] & COND_ENCLOSING_COMPILED;
        if (enclosing && !compiling_state()) pp_in.refresh = 1;
        compiling_state() = enclosing;
        --cond.top;
    }
    pp_skip_line();
}

} // namespace fen
