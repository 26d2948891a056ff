/*
 * Turns the text of a #if condition into operator codes and 32-bit values. pp_if_lex skips blanks,
 * replaces macros and then chooses a reader by the character it finds; the readers look ahead and
 * give back what they do not use. A value token comes in two parts, its code as the result and its
 * number in pp_if_value, so the number must be taken before the next token is read.
 */
#include "preprocessor/pp_if_lex.h"

#include <cctype>
#include <cstring>

#include "preprocessor/pp_assert.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_expand.h"
#include "preprocessor/pp_if_eval.h"
#include "preprocessor/pp_if_type.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_paste.h"
#include "preprocessor/pp_stream.h"

namespace fen {

int32_t pp_if_value = 0;

namespace {

// Tells pp_if_lex that the constant had no closing quote; the returned number cannot, since any
// value may be a valid constant.
bool char_constant_unterminated = false;

// Operators of two characters, and what their first character alone is.
struct TwoCharOperator {
    char first;
    char second;
    int op;
};

constexpr TwoCharOperator TwoCharOperators[] = {
    {'&', '&', PPOP_ANDAND}, {'|', '|', PPOP_OROR}, {'!', '=', PPOP_NE}, {'<', '<', PPOP_SHL},
    {'<', '=', PPOP_LE},     {'>', '>', PPOP_SHR},  {'>', '=', PPOP_GE}, {'=', '=', PPOP_EQ},
};

// 0 means that the input ended and no character was read, so there is nothing to give back.
void give_back(int c) {
    if (c != 0) pp_ungetc();
}

int value_token(int32_t value) {
    pp_if_value = value;
    return PPOP_VALUE;
}

// 99 is above the bases in use (8, 10 and 16), so any other character ends a digit loop.
int digit_value(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Up to max_digits digits of the base; the first has been read.
int escape_digits(int c, int base, int max_digits) {
    // For \101 the value runs 1, 8, 65. When the loop ends, c is one unused character, either no
    // digit or the one after the last allowed digit, and goes back.
    int value = 0;
    for (int i = 0; i < max_digits && digit_value(c) < base; ++i) {
        value = value * base + digit_value(c);
        c = pp_getc();
    }
    give_back(c);
    return value;
}

int escape_value() {
    int c = pp_getc();
    switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    case 'x': return escape_digits(pp_getc(), 16, 3);
    default: break;
    }
    if (c >= '0' && c <= '7') return escape_digits(c, 8, 3);
    // Any other escaped character stands for itself, so an escaped quote does not end the
    // constant.
    return c;
}

int defined_token() {
    int c = pp_skip_blanks();
    bool parenthesised = c == '(';
    if (parenthesised) c = pp_skip_blanks();
    if (pp_char_class(c) != PPC_IDENT) {
        give_back(c);
        pp_error("bad #if ... defined() syntax");
        return PPOP_ERROR;
    }
    // The name goes straight to the lookup and not through pp_macro_replace, so it is tested and
    // not expanded.
    bool is_macro = pp_lookup_name(c) != nullptr;
    if (parenthesised && (c = pp_skip_blanks()) != ')') {
        give_back(c);
        pp_error("bad #if ... defined() syntax");
        return PPOP_ERROR;
    }
    return value_token(is_macro ? 1 : 0);
}

// The name in the name buffer.
int name_token(int skip) {
    const char* name = pp_name_buffer();
    if (std::strcmp(name, "defined") == 0) return defined_token();
    if (std::strcmp(name, "sizeof") == 0) return pp_if_sizeof(skip);
    if (std::strcmp(name, "_argt$") == 0) return pp_if_argt(skip);
    // Here the name ended before the '$', which is then read separately; without it, _argt is a
    // name like any other.
    if (std::strcmp(name, "_argt") == 0) {
        int c = pp_getc();
        if (c == '$') return pp_if_argt(skip);
        give_back(c);
    }
    // Macros were replaced before this point, so a name that is still left counts as 0.
    return value_token(0);
}

int operator_token(int c) {
    int next = pp_getc();
    // Pairs are tried first, so that << does not become two < tokens.
    for (const TwoCharOperator& two : TwoCharOperators) {
        if (two.first == c && two.second == next) return two.op;
    }
    give_back(next);
    if (c == '=') {
        pp_error("= not allowed in #if");
        return PPOP_ERROR;
    }
    // The class of an operator character is also its PpIfOp code, so the two numberings must be
    // changed together; the range test in pp_if_lex relies on this too.
    return pp_char_class(c);
}

int illegal_character(int c, int skip) {
    // The skip state holds back only the message; PPOP_ERROR still ends the evaluation.
    if (!skip) {
        if (std::isprint(c)) {
            pp_error("illegal character '%c' in #if", c);
        } else {
            pp_error("illegal character (%d decimal) in #if", c);
        }
    }
    return PPOP_ERROR;
}

} // namespace

int32_t pp_if_char_value() {
    // Stays set for every read of the constant, escapes included. The loop is left only by break,
    // so it is always cleared again below.
    pp_in.in_string = 1;
    char_constant_unterminated = false;
    uint32_t value = 0;
    int shift = 0;
    for (;;) {
        int c = pp_getc();
        if (c == '\'') break;
        if (c == '\n' || c == 0) {
            if (c != 0) pp_unget_char(c);
            char_constant_unterminated = true;
            break;
        }
        int code = c == '\\' ? escape_value() : c;
        // The first character fills the lowest byte: 'ab' is 97 + 98 * 256 = 25185. From the fifth
        // character on nothing is added, as shifting by 32 or more is undefined.
        if (shift < 32) value += static_cast<uint32_t>(code) << shift;
        shift += 8;
    }
    pp_in.in_string = 0;
    return static_cast<int32_t>(value);
}

// 0x1F gives 1 * 16 + 15 = 31. The sum is unsigned and wraps, so 4294967295 comes out as -1. A
// lone 0 selects base 8, finds no more digits and stays 0.
int32_t pp_if_number_value(int first_digit) {
    uint32_t base = 10;
    uint32_t value = 0;
    int c = first_digit;
    if (first_digit == '0') {
        base = 8;
        c = pp_getc();
        if (c == 'x' || c == 'X') {
            base = 16;
            c = pp_getc();
        }
    }
    while (c != 0 && static_cast<uint32_t>(digit_value(c)) < base) {
        value = value * base + static_cast<uint32_t>(digit_value(c));
        c = pp_getc();
    }
    while (c == 'u' || c == 'U' || c == 'l' || c == 'L') c = pp_getc();
    give_back(c);
    return static_cast<int32_t>(value);
}

int pp_if_predicate() {
    if (!pp_read_predicate()) {
        pp_error("bad #if ... #predicate(answer) syntax");
        pp_if_value = 0;
        return PPOP_ERROR;
    }
    return value_token(pp_assert_holds(pp_name_buffer()));
}

int pp_if_lex(int skip) {
    for (;;) {
        // Macros are replaced before the character is classified, so one that expands to an
        // operator or a number is read as such.
        int c = pp_macro_replace(pp_skip_blanks_marks());
        if (c == '\n' || c == 0) {
            // The newline stays in the input, so asking again gives PPOP_END again.
            if (c != 0) pp_unget_char(c);
            return PPOP_END;
        }
        int cls = pp_char_class(c);
        if (cls == PPC_IDENT) {
            if (pp_paste()) continue;
            return name_token(skip);
        }
        if (cls == PPC_DIGIT) return value_token(pp_if_number_value(c));
        switch (c) {
        case '#': return pp_if_predicate();
        case ',': return PPOP_COMMA;
        case '"': pp_error("can't use a string in an #if"); return PPOP_ERROR;
        case '\'': {
            int32_t value = pp_if_char_value();
            if (!char_constant_unterminated) return value_token(value);
            pp_error("unterminated character constant in #if");
            return PPOP_ERROR;
        }
        case '\\': {
            int next = pp_getc();
            // A backslash before a newline joins the lines, and the condition goes on.
            if (next == '\n') continue;
            give_back(next);
            pp_error("Unexpected \\ in #if");
            return PPOP_ERROR;
        }
        default: break;
        }
        if (cls >= PPOP_PLUS && cls <= PPOP_RPAREN) return operator_token(c);
        return illegal_character(c, skip);
    }
}

} // namespace fen
