/*
 * Gathers the arguments of one macro call as NUL-ended texts in a fixed work area, with an array
 * of pointers into it. pp_args_begin has to come first, because pp_collect_args appends from the
 * current count and fill level; pp_args_end then pads the array to the macro's parameter count.
 * All of this is one static state, so beginning another call overwrites the texts of the one
 * before.
 */
#include "preprocessor/pp_args.h"

#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_expansion_stack.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_stream.h"

namespace fen {

namespace {

struct ArgumentState {
    char* array[PpMaxParameters + 1];
    int count;
    char area[PpWorkAreaSize];
    size_t used;
};

ArgumentState args_state;
char empty_argument[] = "";

void save_to_area(int c, void*) {
    pp_save_char(c);
}

// The next character that is neither blank nor newline; expansion ends are passed.
int next_significant() {
    for (;;) {
        int c = pp_getc_nomark();
        if (c == PP_MARK_EXPANSION_END) {
            pp_pop_expansion();
        } else if (c == '\n') {
            pp_in.refresh = 1;
        } else if (pp_char_class(c) != PPC_BLANK) {
            return c;
        }
    }
}

// Drops trailing blanks and ends the text. The lower bound stops the trim when nothing was saved:
// for a first argument, used is 0 and used - 1 would index outside the area.
void end_argument(char* start) {
    while (args_state.used > static_cast<size_t>(start - args_state.area) &&
           pp_char_class(args_state.area[args_state.used - 1]) == PPC_BLANK) {
        --args_state.used;
    }
    pp_save_char('\0');
}

// One argument starting with c; returns ',' when another one follows, ')' at
// the end of the list (given back), 0 at the end of input.
int read_argument(int c) {
    // Commas separate only at depth 0: after "f(", the input "a, g(b,c))" gives the two arguments
    // "a" and "g(b,c)".
    int depth = 0;
    for (;; c = pp_getc_nomark()) {
        if (c == 0) return 0;
        if (c == PP_MARK_EXPANSION_END) {
            pp_pop_expansion();
            continue;
        }
        // The escaped character is saved together with its backslash and skips the tests below, so
        // an escaped quote, comma or parenthesis does not act as one.
        if (c == '\\') {
            pp_save_char(c);
            c = pp_getc_nomark();
            if (c == 0) return 0;
        } else if (c == '"' || c == '\'') {
            pp_scan_quoted(c, save_to_area, nullptr);
            continue;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) {
                // Given back so that pp_collect_args reads it again as the end of the list.
                pp_ungetc();
                return ')';
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            return ',';
        } else if (c == '\n' || c == '\t') {
            c = ' '; // white space still separates the tokens around it
        }
        pp_save_char(c);
    }
}

} // namespace

char** pp_args() {
    return args_state.array;
}

int pp_arg_count() {
    return args_state.count;
}

void pp_args_begin() {
    args_state.count = 0;
    args_state.used = 0;
    args_state.array[0] = PpObjectLikeMark;
    args_state.array[1] = nullptr;
}

void pp_args_mark_special() {
    args_state.array[0] = nullptr;
}

void pp_args_end(int parameters) {
    // Parameters must not exceed PpMaxParameters, the last index of the array. Texts beyond the
    // parameter count are cut off by the terminator.
    for (int i = args_state.count; i < parameters; ++i) args_state.array[i] = empty_argument;
    args_state.array[parameters] = nullptr;
}

void pp_save_char(int c) {
    if (args_state.used >= PpWorkAreaSize) {
        pp_fatal("macro work area overflow");
        return;
    }
    args_state.area[args_state.used++] = static_cast<char>(c);
}

// The array is kept null-terminated after each argument, so it is well-formed even on an early
// return.
int pp_collect_args() {
    args_state.array[0] = nullptr;
    bool after_comma = false;
    for (;;) {
        int c = next_significant();
        // A ')' right after a comma still stands for an empty argument: "()" gives none, "(a,)"
        // gives "a" and "".
        if (c == ')' && !after_comma) return 1;
        if (args_state.count >= PpMaxParameters) {
            pp_fatal("too many arguments in macro expansion");
            return 0;
        }
        char* start = args_state.area + args_state.used;
        args_state.array[args_state.count++] = start;
        args_state.array[args_state.count] = nullptr;
        int end = read_argument(c);
        end_argument(start);
        if (end == 0) {
            pp_error("end of file within macro argument");
            return 0;
        }
        after_comma = end == ',';
    }
}

} // namespace fen
